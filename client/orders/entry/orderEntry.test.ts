import { setClockForTests } from "../../core/clock";
import {
  EMPTY_ORDER_FORM,
  createOrderBody,
  createOrderError,
  createdOrderId,
  fillFromParse,
  remarkWithLeftovers,
  type OrderForm,
} from "./orderEntry";
import { parseOrderText } from "../textParser/parseOrderText";

beforeEach(() => setClockForTests(() => Date.parse("2026-03-04T12:00:00+08:00")));
afterEach(() => setClockForTests(null));

describe("fill from a parse", () => {
  it("replaces every field, empty ones included, and lists what was left over", () => {
    const outcome = fillFromParse(parseOrderText("张三 13800138000 上海到广州 XYZ"));
    expect(outcome).toEqual({
      kind: "filled",
      form: {
        ...EMPTY_ORDER_FORM,
        contactName: "张三",
        contactPhone: "13800138000",
        origin: "上海",
        dest: "广州",
      },
      message: "已填入张三、13800138000、上海→广州。请再核对下面的格子。没放进格子的：XYZ",
      missed: "XYZ",
    });
  });

  it("marks a missing end of the route with ?", () => {
    const outcome = fillFromParse(parseOrderText("卸货地：广州"));
    expect(outcome).toMatchObject({ message: "已填入?→广州。请再核对下面的格子。" });
  });

  it("refuses a text it does not recognise", () => {
    expect(fillFromParse(parseOrderText("。。。"))).toEqual({
      kind: "error",
      error: "没认出内容。可以按模板写，也可以直接说姓名、电话和从哪到哪。",
    });
  });
});

it.each([
  ["", "XYZ", "XYZ"],
  ["要雨布 ", "XYZ 加急", "要雨布 XYZ 加急"],
  ["要雨布", "", "要雨布"],
])("remark %j with leftovers %j reads %j", (remark, missed, combined) => {
  expect(remarkWithLeftovers(remark, missed)).toBe(combined);
});

const FORM: OrderForm = {
  ...EMPTY_ORDER_FORM,
  contactName: " 张三 ",
  contactPhone: "138-0013 8000",
  origin: "上海 ",
  dest: " 广州",
  cargoName: "钢材",
};

describe("create body", () => {
  it.each<[string, Partial<OrderForm>, object]>([
    ["blank numbers are left out", { weightTons: " ", freightAmount: "" }, {}],
    [
      "numbers are sent as numbers",
      { weightTons: " 20 ", freightAmount: "8000.5" },
      { weightTons: 20, freightAmount: 8000.5 },
    ],
    [
      "text that is no number is sent as null",
      { weightTons: "20吨", freightAmount: "abc" },
      { weightTons: null, freightAmount: null },
    ],
  ])("%s", (_, numbers, expected) => {
    expect(createOrderBody({ ...FORM, ...numbers })).toEqual({
      contactName: "张三",
      contactPhone: "13800138000",
      origin: "上海",
      dest: "广州",
      cargoName: "钢材",
      vehicleType: "",
      vehicleLength: "",
      loadingTime: "",
      remark: "",
      ...expected,
    });
  });

  it.each<[Partial<OrderForm>, string | undefined]>([
    [{}, undefined],
    [{ contactPhone: "123-456" }, "联系人、电话、出发地、目的地要填全"],
    [{ contactName: "  " }, "联系人、电话、出发地、目的地要填全"],
    [{ dest: "" }, "联系人、电话、出发地、目的地要填全"],
  ])("validation of %o", (change, error) => {
    expect(createOrderError({ ...FORM, ...change })).toBe(error);
  });
});

describe("create answer", () => {
  it.each<[unknown, object]>([
    [{ order: { id: 42, orderNo: "ZD1" } }, { id: 42 }],
    [{ order: { id: "7" } }, { id: 7 }],
    [{ order: { id: 0 } }, { error: "录入失败" }],
    [{ id: 42 }, { error: "录入失败" }],
    [null, { error: "录入失败" }],
  ])("%o gives %o", (response, outcome) => {
    expect(createdOrderId(response)).toEqual(outcome);
  });
});
