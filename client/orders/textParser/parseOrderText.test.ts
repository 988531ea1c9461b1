import { setClockForTests } from "../../core/clock";
import { ENTRY_TEMPLATES } from "./entryTemplates";
import { parseOrderText, type ParseResult } from "./parseOrderText";

// Wednesday 4 March 2026, 01:00 in Shanghai: still Tuesday 3 March on the test machine's clock.
const WEDNESDAY = Date.parse("2026-03-04T01:00:00+08:00");
const D = "2026-03-04";
const D1 = "2026-03-05";
const D2 = "2026-03-06";

beforeEach(() => setClockForTests(() => WEDNESDAY));
afterEach(() => setClockForTests(null));

const NOTHING: Omit<ParseResult, "summary" | "isEmpty"> = {
  name: "",
  phone: "",
  origin: "",
  dest: "",
  cargo: "",
  weight: "",
  vehicle: "",
  length: "",
  time: "",
  freight: "",
  remark: "",
  missed: "",
};

function template(label: string): string {
  const found = ENTRY_TEMPLATES.find((t) => t.label === label);
  if (!found) throw new Error(`no template ${label}`);
  return found.text;
}

const SPACED = {
  name: "张三",
  phone: "13800138000",
  origin: "上海",
  dest: "广州",
  cargo: "钢材",
  weight: "20",
  vehicle: "高栏",
  length: "13",
  time: D1,
  freight: "8000",
};

describe("entry templates", () => {
  it.each([
    ["空格", SPACED],
    [
      "口语",
      {
        name: "李四",
        phone: "13900001111",
        origin: "杭州",
        dest: "成都",
        cargo: "普货",
        weight: "32",
        vehicle: "厢货",
        length: "9.6",
        time: D2,
        freight: "12000",
        remark: "要雨布",
      },
    ],
    [
      "斜杠",
      {
        name: "王五",
        phone: "18612345678",
        origin: "北京",
        dest: "天津",
        cargo: "设备",
        weight: "5",
        vehicle: "平板",
        length: "4.2",
        time: D,
        freight: "3000",
      },
    ],
    ["分行", { ...SPACED, remark: "要雨布" }],
  ])("%s fills every field and leaves nothing over", (label, fields) => {
    expect(parseOrderText(template(label))).toEqual({
      ...NOTHING,
      ...fields,
      summary: expect.any(String),
      isEmpty: false,
    });
  });

  it("summarises in field order with the route and units", () => {
    expect(parseOrderText(template("口语")).summary).toBe(
      "李四、13900001111、杭州→成都、普货、32吨、厢货、9.6米、2026-03-06、运费12000、备注要雨布",
    );
  });
});

describe("further forms", () => {
  it.each<[string, string, Partial<ParseResult>]>([
    ["split length", "9米6", { length: "9.6" }],
    ["length before a vehicle word", "13米高栏", { length: "13", vehicle: "高栏" }],
    ["+86 mobile", "+8613800138000", { phone: "13800138000" }],
    ["landline with dash", "0571-88886666", { phone: "057188886666" }],
    ["phone line with blanks", "电话：138 0013 8000", { phone: "13800138000" }],
    ["later label line wins", "货主：甲方\n货主：乙方", { name: "乙方" }],
    ["CR LF lines", "货主：张三\r\n电话：13800138000", { name: "张三", phone: "13800138000" }],
    ["周三 on a Wednesday", "周三", { time: D }],
    ["下周三", "下周三", { time: "2026-03-11" }],
    ["周一", "周一", { time: "2026-03-09" }],
    ["下周五", "下周五", { time: "2026-03-13" }],
    ["星期天", "星期天", { time: "2026-03-08" }],
    ["refrigerated word loses its 车", "冷藏车 上海到苏州", { vehicle: "冷藏" }],
    ["two-character 罐车 keeps it", "罐车 上海到苏州", { vehicle: "罐车" }],
    ["filler phrases vanish", "帮我记一下 张三 13800138000", { name: "张三", missed: "" }],
    ["wishes become the remark", "张三 钢材 要雨布 需押车", { remark: "要雨布需押车", missed: "" }],
    ["a wish is goods while goods are open", "张三 要雨布", { cargo: "要雨布", remark: "" }],
  ])("%s", (_, message, expected) => {
    expect(parseOrderText(message)).toMatchObject(expected);
  });

  it.each(["上午", "装货时间：尽快"])("%s names no date and leaves no trace", (message) => {
    expect(parseOrderText(message)).toEqual({ ...NOTHING, summary: "", isEmpty: true });
  });

  it.each(["，。、/｜", "微信 说了 帮我 大概 一批 要 给 的"])(
    "%s alone is not recognised",
    (message) => {
      expect(parseOrderText(message).isEmpty).toBe(true);
    },
  );

  it("reports unplaced words as missed and sends the 2-4 character token to the name", () => {
    const result = parseOrderText("张三 13800138000 上海到广州 钢材 XYZ-9 一百个托盘以上");
    expect(result).toMatchObject({ name: "张三", cargo: "钢材", missed: "XYZ-9 一百个托盘以上" });
  });
});

// Messages on which the literal rules lose or misplace what the user pasted.
describe("ordinary messages the rules must not garble", () => {
  it.each<[string, string, Partial<ParseResult>]>([
    ["decimal length then a date", "9.6米 12月25日", { length: "9.6", time: "2026-12-25" }],
    ["split length followed by a number", "12米 34", { length: "12", missed: "34" }],
    ["13.5米 then a weight", "13.5米 6 吨", { length: "13.5", weight: "6" }],
    [
      "装货 as a verb before a route",
      "明早装货，从临沂发往石家庄",
      { origin: "临沂", dest: "石家庄", time: D1, missed: "" },
    ],
    [
      "装货 as a verb before a plain route",
      "明天装货 临沂到石家庄",
      { origin: "临沂", dest: "石家庄", time: D1 },
    ],
    [
      "loading-time label inside one line",
      "张三 13800138000 装货时间：后天 上海到广州",
      { origin: "上海", dest: "广州", time: D2, missed: "" },
    ],
    ["出发时间 inside one line", "出发时间：明天 上海到苏州", { origin: "上海", time: D1 }],
    [
      "address labels inside one line",
      "装货地址：临沂市兰山区 卸货地址：石家庄桥西区 13800138000",
      { origin: "临沂市兰山区", dest: "石家庄桥西区" },
    ],
    ["mobile after a name", "联系人：魏晓峰 13705551234", { name: "魏晓峰", phone: "13705551234" }],
    ["weight after the goods", "货物：石材 40吨", { cargo: "石材", weight: "40" }],
    [
      "length and price inside other label lines",
      "车型：9.6米厢货\n客户：赵六 3500元",
      { vehicle: "厢货", length: "9.6", name: "赵六", freight: "3500" },
    ],
    [
      "mobile after a loading time",
      "装货时间：明天 13705551234",
      { time: D1, phone: "13705551234" },
    ],
    ["a label line of only a mobile", "货主：13705551234", { name: "", phone: "13705551234" }],
    [
      "name after a phone line's mobile",
      "电话：13705551234 魏晓峰",
      { name: "魏晓峰", phone: "13705551234" },
    ],
    ["+86 on a phone line", "手机：+8613705551234", { phone: "13705551234" }],
    [
      "comma between name and mobile",
      "联系人：魏晓峰，13705551234",
      { name: "魏晓峰", phone: "13705551234" },
    ],
    [
      "a note after a phone line's mobile",
      "手机号：13705551234（微信同号）",
      { phone: "13705551234", missed: "（微信同号）" },
    ],
    [
      "发货地址 and 收货地址 inside one line",
      "张三 13800138000 发货地址：临沂 收货地址：青岛",
      { name: "张三", origin: "临沂", dest: "青岛", missed: "" },
    ],
    ["块钱 after a labelled price", "运费3800块钱", { freight: "3800", missed: "" }],
    ["块钱 after a bare price", "上海到苏州 2600 块钱", { freight: "2600", missed: "" }],
    ["stop word after a name label", "货主 老客户 张三", { name: "张三" }],
    [
      "装货 as a verb before a mobile",
      "张三 明天装货 13705551234",
      { name: "张三", phone: "13705551234", origin: "", time: D1 },
    ],
    [
      "装货 as a verb before a price",
      "明天装货 运费3000 上海到广州",
      { origin: "上海", dest: "广州", freight: "3000", time: D1 },
    ],
    [
      "a length after the vehicle label",
      "车型 9.6米厢货",
      { name: "", vehicle: "厢货", length: "9.6", missed: "车型" },
    ],
    [
      "a weight after the goods label",
      "货物 20吨钢材",
      { name: "", cargo: "钢材", weight: "20", missed: "货物" },
    ],
    ["two labels on one form line", "出发地：上海 到达地：广州", { origin: "上海", dest: "广州" }],
    [
      "a labelled time and a route after a name line",
      "货主：张三 装货时间：后天 上海到广州",
      { name: "张三", time: D2, origin: "上海", dest: "广州", missed: "" },
    ],
  ])("%s", (_, message, expected) => {
    expect(parseOrderText(message)).toMatchObject(expected);
  });

  it.each(["老客户 货主", "装货 卸货", "备注 价格", "报价 发一批", "货主 客户 运费"])(
    "stop words alone (%s) are not recognised",
    (message) => {
      expect(parseOrderText(message)).toEqual({ ...NOTHING, summary: "", isEmpty: true });
    },
  );

  it("keeps a free-text remark line whole", () => {
    expect(parseOrderText("备注：需要13米高栏 20吨以内")).toMatchObject({
      remark: "需要13米高栏 20吨以内",
      length: "",
      weight: "",
    });
  });
});

describe("mixed forms of our own", () => {
  it.each<[string, string, Partial<ParseResult>]>([
    [
      "spoken with a landline and 9米6",
      "老客户孙七，明早装，由临沂运到青岛，化肥30吨，要9米6高栏，座机0539-8123456，报价：4200元",
      {
        name: "孙七",
        phone: "05398123456",
        origin: "临沂",
        dest: "青岛",
        cargo: "化肥",
        weight: "30",
        length: "9.6",
        vehicle: "高栏",
        time: D1,
        freight: "4200",
      },
    ],
    [
      "form lines mixed with a free line",
      "联系人：周八\n手机号：15900002222\n苏州→宁波 家具 6.8米厢式 下周一\n价格：2800",
      {
        name: "周八",
        phone: "15900002222",
        origin: "苏州",
        dest: "宁波",
        cargo: "家具",
        length: "6.8",
        vehicle: "厢式",
        time: "2026-03-09",
        freight: "2800",
      },
    ],
    [
      "slashes with a full date",
      "吴九/13611112222/郑州—西安/饮料/18吨/9.6米/2026-03-20/3600块",
      {
        name: "吴九",
        origin: "郑州",
        dest: "西安",
        cargo: "饮料",
        weight: "18",
        length: "9.6",
        time: "2026-03-20",
        freight: "3600",
      },
    ],
  ])("%s", (_, message, expected) => {
    expect(parseOrderText(message)).toMatchObject(expected);
  });
});

// Each row is a class of message that used to lose or bend what was pasted.
describe("what was pasted is kept", () => {
  it.each<[string, string, Partial<ParseResult>]>([
    [
      "a second mobile on a phone line",
      "电话：13800138000，13900139000",
      { phone: "13800138000", missed: "13900139000" },
    ],
    [
      "a second mobile in free text",
      "张三 13800138000 上海到广州 13900139000",
      { phone: "13800138000", missed: "13900139000" },
    ],
    ["the same mobile twice", "电话：13800138000\n张三 13800138000", { missed: "" }],
    [
      "an earlier line of the same label",
      "货主：甲方\n货主：乙方",
      { name: "乙方", missed: "甲方" },
    ],
    [
      "a route end whose field a form line filled",
      "装货地：临沂\n上海到广州",
      { origin: "临沂", dest: "广州", missed: "上海" },
    ],
    [
      "a measurement of the goods when the truck has its own line",
      "货物：钢管 6米 30吨\n车长：13米",
      { cargo: "钢管 6米", weight: "30", length: "13", missed: "" },
    ],
    ["a count of pieces in a goods line", "货物：瓷砖 500块", { cargo: "瓷砖 500块", freight: "" }],
    [
      "a length glued to the goods in a goods line",
      "货物：6米钢管\n车型：高栏",
      { cargo: "6米钢管", length: "", vehicle: "高栏", missed: "" },
    ],
    ["a goods length with 长", "货物：钢管6米长", { cargo: "钢管6米长", length: "", missed: "" }],
    [
      "a loose goods length before the truck's own",
      "张三 13800138000 上海到广州 6米钢管 20吨 13米高栏",
      { cargo: "6米钢管", length: "13", vehicle: "高栏", weight: "20", missed: "" },
    ],
    [
      "a vocabulary goods word with its length",
      "钢材6米 13米高栏 20吨",
      { cargo: "钢材6米", length: "13", vehicle: "高栏", missed: "" },
    ],
    [
      "a truck length in a goods line",
      "货物：钢管 13米高栏",
      { cargo: "钢管 高栏", length: "13", missed: "" },
    ],
    ["a truck length before a wish", "13米要雨布", { length: "13" }],
    [
      "a phone label without its colon inside a name line",
      "联系人：王师傅 电话13800138000",
      { name: "王师傅", phone: "13800138000" },
    ],
    [
      "a phone label run into the name",
      "联系人：王师傅电话13800138000",
      { name: "王师傅", phone: "13800138000" },
    ],
    [
      "至 inside a loading address",
      "装货地址：昆山市花桥镇至诚路18号",
      { origin: "昆山市花桥镇至诚路18号", dest: "", missed: "" },
    ],
    [
      "至 inside an address in free text",
      "张三 13800138000 卸货地址：昆山市花桥镇至诚路18号",
      { name: "张三", dest: "昆山市花桥镇至诚路18号", missed: "" },
    ],
    ["a place that starts with 从", "装货从化 卸货深圳", { origin: "从化", dest: "深圳" }],
    ["万 in a freight label", "运费1.2万", { freight: "12000", missed: "" }],
    ["千 and hundreds on a freight line", "运费：6千5", { freight: "6500" }],
    ["万 alone in free text", "上海到广州 1.2万", { freight: "12000", missed: "" }],
    ["千 with 元", "上海到广州 8千元", { freight: "8000" }],
    ["+86 and blanks in free text", "+86 138 0013 8000", { phone: "13800138000" }],
    ["+86 and blanks on a phone line", "电话：+86 138 0013 8000", { phone: "13800138000" }],
    [
      "a landline and a name on a phone line",
      "电话：0539-8123456 王经理",
      { phone: "05398123456", name: "王经理" },
    ],
    [
      "words after a number on a freight line",
      "运费：8000 含税",
      { freight: "8000", name: "含税" },
    ],
    ["a range on a weight line", "吨位：20-25吨", { weight: "20", missed: "25吨 -" }],
    ["a split length on a length line", "车长：9米6", { length: "9.6" }],
    ["a phone line without a number", "电话：打不通", { phone: "", name: "打不通" }],
  ])("%s", (_, message, expected) => {
    expect(parseOrderText(message)).toMatchObject(expected);
  });

  it("keeps markup as plain text in the leftovers", () => {
    expect(parseOrderText("<b>张三</b> 13800138000 上海到广州")).toMatchObject({
      phone: "13800138000",
      origin: "上海",
      missed: "<b>张三< b>",
    });
  });
});
