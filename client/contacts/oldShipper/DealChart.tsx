import { dealChart } from "./dealChart";
import type { CardDeal } from "./oldShipperCard";

/** The plot is 120 units high; the tallest bar is 112 of them. */
const PLOT_HEIGHT = 120;
const GROUP_WIDTH = 60;
const BAR_WIDTH = 16;
const BAR_GAP = 4;

/** Prices in blue and profits in green, oldest deal on the left. */
export function DealChart({ deals }: { deals: readonly CardDeal[] }) {
  const groups = dealChart(deals);
  return (
    <figure className="deal-chart">
      <figcaption>
        <span className="deal-chart-title">最近成交价与盈利</span>
        <span className="deal-chart-legend">蓝柱是成交价，绿柱是盈利。横轴为成交日期。</span>
      </figcaption>
      {groups === null ? (
        <p className="deal-chart-empty">暂无金额</p>
      ) : (
        <>
          <svg
            className="deal-chart-plot"
            viewBox={`0 0 ${groups.length * GROUP_WIDTH} ${PLOT_HEIGHT}`}
            preserveAspectRatio="none"
            role="img"
            aria-label="最近成交价与盈利"
          >
            {groups.map((group, i) => {
              const middle = i * GROUP_WIDTH + GROUP_WIDTH / 2;
              return (
                <g key={i} className="deal-chart-group">
                  <title>{group.tooltip}</title>
                  <rect
                    className="deal-bar-price"
                    x={middle - BAR_GAP / 2 - BAR_WIDTH}
                    y={PLOT_HEIGHT - group.priceHeight}
                    width={BAR_WIDTH}
                    height={group.priceHeight}
                  />
                  <rect
                    className="deal-bar-profit"
                    x={middle + BAR_GAP / 2}
                    y={PLOT_HEIGHT - group.profitHeight}
                    width={BAR_WIDTH}
                    height={group.profitHeight}
                  />
                </g>
              );
            })}
            <line
              className="deal-chart-base"
              x1={0}
              x2={groups.length * GROUP_WIDTH}
              y1={PLOT_HEIGHT}
              y2={PLOT_HEIGHT}
            />
          </svg>
          <div
            className="deal-chart-labels"
            style={{ gridTemplateColumns: `repeat(${groups.length}, 1fr)` }}
          >
            {groups.map((group, i) => (
              <span key={i}>{group.label}</span>
            ))}
          </div>
        </>
      )}
    </figure>
  );
}
