import type { ProfitBox } from "../pricing/referenceCard";

const COLUMN = 112;
const BAR = 36;
const TOP = 18;
const TALLEST = 48;
const LABEL_GAP = 16;

/** One column per bin: the count above the bar, the bin's range below it. */
export function ProfitChart({ bins }: { bins: ProfitBox["bins"] }) {
  const height = TOP + TALLEST + LABEL_GAP + 4;
  const baseline = TOP + TALLEST;
  return (
    <svg
      className="profit-chart"
      width={bins.length * COLUMN}
      height={height}
      viewBox={`0 0 ${bins.length * COLUMN} ${height}`}
      role="img"
      aria-label="以前赚过的分布"
    >
      {bins.map((bin, i) => {
        const middle = i * COLUMN + COLUMN / 2;
        return (
          <g key={bin.label}>
            <text
              x={middle}
              y={baseline - bin.height - 4}
              textAnchor="middle"
              className="profit-count"
            >
              {bin.count}
            </text>
            <rect
              x={middle - BAR / 2}
              y={baseline - bin.height}
              width={BAR}
              height={bin.height}
              rx={3}
              className={bin.count > 0 ? "profit-bar" : "profit-bar empty"}
            />
            <text x={middle} y={baseline + LABEL_GAP} textAnchor="middle" className="profit-label">
              {bin.label}
            </text>
          </g>
        );
      })}
    </svg>
  );
}
