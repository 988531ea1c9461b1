// The client's view of one order, read field by field from loose backend JSON.
import {
  asFlag,
  asNumber,
  asObject,
  asObjectList,
  asOptionalNumber,
  asText,
  type JsonObject,
} from "../core/values";
import { ORDER_PENDING_ACCEPT } from "./orderStatus";
import { readShipperHistory, type ShipperHistory } from "./shipperHistory";

export type AssignedDriver = {
  phone: string;
  name: string;
  plate: string;
  tradeChannelLabel: string;
  onlinePlatformLabel: string;
  platformOrderNo: string;
  shipperPrice: number | undefined;
  driverPrice: number | undefined;
};

export type Order = {
  id: number;
  orderNo: string;
  status: string;
  statusLabel: string;
  shipperName: string;
  isReturning: boolean;
  logisticsProgress: string;
  logisticsProgressLabel: string;
  contactName: string;
  contactPhone: string;
  phoneVisible: boolean;
  contactDialToken: string;
  cargoName: string;
  weightTons: number | undefined;
  vehicleType: string;
  vehicleLength: string;
  loadingTime: string;
  origin: string;
  dest: string;
  originAddress: string;
  destAddress: string;
  distanceKm: number | undefined;
  freightAmount: number | undefined;
  depositText: string;
  shipperPrice: number | undefined;
  shipperHistory: ShipperHistory | undefined;
  remark: string;
  deadlineAt: string;
  deadlineLabel: string;
  deadlineExpired: boolean;
  canAccept: boolean;
  invalidReasonLabel: string;
  canSubmitDeal: boolean;
  nextLogisticsAction: string;
  driverPhone: string;
  selfEntered: boolean;
  isEnterprise: boolean;
  enterpriseName: string;
  pinned: boolean;
  locked: boolean;
  staffNote: string;
  nextContactAt: string;
  dealRejectReason: string;
  assignedDriver: AssignedDriver | undefined;
};

export type OrderFollowUp = { id: number; content: string; createdAt: string };

function isAbsent(x: unknown): boolean {
  return x === undefined || x === null;
}

function readAssignedDriver(x: unknown): AssignedDriver | undefined {
  const json = asObject(x);
  if (!json) return undefined;
  const phone = asText(json.phone);
  if (phone === "") return undefined;
  return {
    phone,
    name: asText(json.name),
    plate: asText(json.plate),
    tradeChannelLabel: asText(json.tradeChannelLabel),
    onlinePlatformLabel: asText(json.onlinePlatformLabel),
    platformOrderNo: asText(json.platformOrderNo),
    shipperPrice: asOptionalNumber(json.shipperPrice),
    driverPrice: asOptionalNumber(json.driverPrice),
  };
}

function readOrderFields(json: JsonObject, id: number): Order {
  const status = asText(json.status);
  const deadlineExpired = asFlag(json.deadlineExpired);
  return {
    id,
    orderNo: asText(json.orderNo),
    status,
    statusLabel: asText(json.statusLabel) || status,
    shipperName: asText(json.shipperName),
    isReturning: asFlag(json.isReturning),
    logisticsProgress: asText(json.logisticsProgress),
    logisticsProgressLabel: asText(json.logisticsProgressLabel),
    contactName: asText(json.contactName),
    contactPhone: asText(json.contactPhone),
    phoneVisible: asFlag(json.phoneVisible),
    contactDialToken: asText(json.contactDialToken),
    cargoName: asText(json.cargoName),
    weightTons: asOptionalNumber(json.weightTons),
    vehicleType: asText(json.vehicleType),
    vehicleLength: asText(json.vehicleLength),
    loadingTime: asText(json.loadingTime),
    origin: asText(json.origin),
    dest: asText(json.dest),
    originAddress: asText(json.originAddress),
    destAddress: asText(json.destAddress),
    distanceKm: asOptionalNumber(json.distanceKm),
    freightAmount: asOptionalNumber(
      isAbsent(json.freightAmount) ? json.quotedAmount : json.freightAmount,
    ),
    depositText: asText(json.depositText),
    shipperPrice: asOptionalNumber(json.shipperPrice),
    shipperHistory: readShipperHistory(json.shipperHistory),
    remark: asText(json.remark),
    deadlineAt: asText(json.deadlineAt),
    deadlineLabel: asText(json.deadlineLabel),
    deadlineExpired,
    canAccept: isAbsent(json.canAccept)
      ? status === ORDER_PENDING_ACCEPT && !deadlineExpired
      : asFlag(json.canAccept),
    invalidReasonLabel: asText(json.invalidReasonLabel),
    canSubmitDeal: asFlag(json.canSubmitDeal),
    nextLogisticsAction: asText(json.nextLogisticsAction),
    driverPhone: asText(json.driverPhone),
    selfEntered: asFlag(json.selfEntered),
    isEnterprise: asFlag(json.isEnterprise),
    enterpriseName: asText(json.enterpriseName),
    pinned: asFlag(json.pinned),
    locked: asFlag(json.locked),
    staffNote: asText(json.staffNote),
    nextContactAt: asText(json.nextContactAt),
    dealRejectReason: asText(json.dealRejectReason),
    assignedDriver: readAssignedDriver(json.assignedDriver),
  };
}

/** An Order, or undefined when the value is not an object with a positive id. */
export function readOrder(x: unknown): Order | undefined {
  const json = asObject(x);
  if (!json) return undefined;
  const id = asNumber(json.id);
  return id > 0 ? readOrderFields(json, id) : undefined;
}

/** Orders of a backend list, dropping elements that are not orders. */
export function readOrderList(x: unknown): Order[] {
  const orders: Order[] = [];
  for (const item of asObjectList(x)) {
    const order = readOrder(item);
    if (order) orders.push(order);
  }
  return orders;
}

/** The follow-ups of an order response (`followUps`), dropping elements without a positive id. */
export function readFollowUps(x: unknown): OrderFollowUp[] {
  return asObjectList(x)
    .map((json) => ({
      id: asNumber(json.id),
      content: asText(json.content),
      createdAt: asText(json.createdAt),
    }))
    .filter((followUp) => followUp.id > 0);
}
