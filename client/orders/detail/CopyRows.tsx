import type { Order } from "../orderRecord";
import { copyRowText, copyRows } from "../copyRows";
import { CopyButton } from "./CopyButton";

export function CopyRows({ order, shownNumber }: { order: Order; shownNumber: string }) {
  const rows = copyRows(order, shownNumber);
  if (rows.length === 0) return null;
  return (
    <ul className="copy-rows">
      {rows.map((row) => (
        <li key={row.label} className={row.copyable ? "copy-row" : "copy-row quiet"}>
          <span className={row.bold ? "copy-row-text bold" : "copy-row-text"}>
            {row.label}：{row.value}
          </span>
          {row.copyable && <CopyButton text={copyRowText(row)} label={row.label} />}
        </li>
      ))}
    </ul>
  );
}
