type PasswordFieldProps = {
  value: string;
  onChange: (value: string) => void;
  placeholder: string;
  autoComplete: string;
};

export function PasswordField({ value, onChange, placeholder, autoComplete }: PasswordFieldProps) {
  return (
    <input
      type="password"
      autoComplete={autoComplete}
      placeholder={placeholder}
      aria-label={placeholder}
      value={value}
      onChange={(e) => onChange(e.target.value)}
    />
  );
}
