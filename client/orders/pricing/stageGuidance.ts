// One line of advice for what to do at the order's current status or stage.
import { normalizedProgress } from "../logistics";
import type { Order } from "../orderRecord";
import {
  ORDER_COMPLETED,
  ORDER_DEAL_PENDING_REVIEW,
  ORDER_INVALID_SOURCE_PENDING_REVIEW,
  ORDER_PENDING_ACCEPT,
} from "../orderStatus";

const BY_STATUS: Readonly<Record<string, string>> = {
  [ORDER_PENDING_ACCEPT]: "还没接。先对上货、吨位方数、是不是这种车、什么时候装。对不上就先别接。",
  [ORDER_INVALID_SOURCE_PENDING_REVIEW]: "纠错在等审核。车型和运费先不要再跟两边改口。",
  [ORDER_DEAL_PENDING_REVIEW]: "成交在等主管审核。确认文案还没让司机回复「同意」的，现在补发。",
  [ORDER_COMPLETED]: "这单已完成。客户电话和地址按规则脱敏，对账以公司记录为准。",
};

const CANCELLED = "这单已取消。司机如果已经出发，空驶和油费要单独说，不要当成还能装。";

const BY_STAGE: Readonly<Record<string, string>> = {
  lp_driver_assigned:
    "车已定。先把司机证件和电话给货主，再把定位给司机。到场车牌要和接单车牌一致，并让师傅带雨布和绑带。",
  lp_loading: "正在装货。核对位置和单上是否一致，是不是一装一卸。现场说超重超宽，不要口头答应。",
  lp_in_transit: "已经在路上。运费谁付、是不是到付，跟两边再说一遍。要押车就先说一天多少钱。",
  lp_delivered:
    "已送达。把确认文案发给司机，让他回复「同意」或「确认」。业绩要等这单按规则完结才入账。",
};

const STILL_FINDING =
  "还在找车。信息没问清，不要让司机出发。问清超不超、几点装、禁不禁行、几装几卸。定金没定，不要把两边私人电话对发。";

export function stageGuidance(order: Pick<Order, "status" | "logisticsProgress">): string {
  const byStatus = BY_STATUS[order.status];
  if (byStatus) return byStatus;
  if (order.status.includes("cancel")) return CANCELLED;
  return BY_STAGE[normalizedProgress(order.logisticsProgress)] ?? STILL_FINDING;
}
