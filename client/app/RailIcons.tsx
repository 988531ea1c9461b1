// Rail icons: outline when the page is not selected, filled when it is.
export type RailIconName = "orders" | "workbench" | "messages" | "mine";

type IconProps = { name: RailIconName; filled: boolean };

export function RailIcon({ name, filled }: IconProps) {
  const fill = filled ? "currentColor" : "none";
  return (
    <svg
      className="rail-icon"
      width="20"
      height="20"
      viewBox="0 0 24 24"
      stroke="currentColor"
      strokeWidth="1.7"
      strokeLinejoin="round"
      strokeLinecap="round"
      aria-hidden="true"
    >
      {name === "orders" && (
        <>
          <path d="M2.5 6.5h11v9.5h-11z" fill={fill} />
          <path d="M13.5 9.5h4l3.5 3.6v2.9h-7.5z" fill={fill} />
          <circle cx="6.5" cy="17.5" r="1.9" fill={filled ? "var(--surface)" : "none"} />
          <circle cx="17" cy="17.5" r="1.9" fill={filled ? "var(--surface)" : "none"} />
        </>
      )}
      {name === "workbench" && (
        <>
          <rect x="3.5" y="3.5" width="7" height="7" rx="1.5" fill={fill} />
          <rect x="13.5" y="3.5" width="7" height="7" rx="1.5" fill={fill} />
          <rect x="3.5" y="13.5" width="7" height="7" rx="1.5" fill={fill} />
          <rect x="13.5" y="13.5" width="7" height="7" rx="1.5" fill={fill} />
        </>
      )}
      {name === "messages" && (
        <>
          <path
            d="M12 3.5c4.9 0 8.5 3.4 8.5 7.6s-3.6 7.6-8.5 7.6c-1.2 0-2.3-.2-3.3-.5L4 20l1.3-3.9C4.2 14.8 3.5 13 3.5 11.1 3.5 6.9 7.1 3.5 12 3.5z"
            fill={fill}
          />
          <path d="M8.5 9.6h7M8.5 12.8h4.5" stroke={filled ? "var(--surface)" : "currentColor"} />
        </>
      )}
      {name === "mine" && (
        <>
          <circle cx="12" cy="8" r="4" fill={fill} />
          <path d="M4 20.5c.8-4 4-6.5 8-6.5s7.2 2.5 8 6.5z" fill={fill} />
        </>
      )}
    </svg>
  );
}
