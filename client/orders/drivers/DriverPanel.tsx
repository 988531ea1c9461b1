import type { BannerTone } from "../../core/ui/Banner";
import type { Order } from "../order-record";
import type { DriverSeed } from "./AssignmentDialog";

export type DriverPanelProps = {
  order: Order;
  onNotice: (text: string, tone: BannerTone) => void;
  onPick: (seed: DriverSeed) => void;
};

export function DriverPanel(_props: DriverPanelProps) {
  return null;
}
