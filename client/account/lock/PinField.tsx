import { pinInput } from "./pinRule";

type PinFieldProps = {
  value: string;
  onChange: (value: string) => void;
  placeholder: string;
  autoFocus?: boolean;
};

/** A masked lock-password field that keeps digits only, at most 8. */
export function PinField({ value, onChange, placeholder, autoFocus }: PinFieldProps) {
  return (
    <input
      type="password"
      inputMode="numeric"
      autoComplete="off"
      placeholder={placeholder}
      aria-label={placeholder}
      autoFocus={autoFocus}
      value={value}
      onChange={(e) => onChange(pinInput(e.target.value))}
    />
  );
}
