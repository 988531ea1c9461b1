// Chat messages as dispatchers paste them, generated from fixed word lists and a fixed seed, so
// that every run sees the same corpus. Shared by the parser's property test and its benchmark.

const NAMES = ["张三", "李四", "王师傅", "魏晓峰", "赵老板", "钱多多", "马国栋", "孙丽"];
const MOBILES = ["13800138000", "13900139000", "15900002222", "18612345678", "13705551234"];
const PLACES = ["上海", "广州", "临沂", "石家庄", "从化", "由拳", "至德", "苏州", "成都", "昆山"];
const ADDRESSES = [
  "昆山市花桥镇至诚路18号",
  "临沂市兰山区义堂镇物流园3号",
  "广州市白云区太和镇大源北路",
];
const GOODS = ["钢材", "钢管 6米", "瓷砖 500块", "家具", "化肥", "冻品 200箱", "石材", "纸箱"];
const TRUCKS = ["13米高栏", "9.6米厢货", "9米6高栏", "4.2米平板", "6.8米冷藏车", "17.5米"];
const DAYS = ["明天上午", "后天", "今天", "下周三", "周五", "12月25日", "2026-03-20", "明早"];
const AMOUNTS = ["8000", "1.2万", "6千5", "3500元", "2600块钱", "8千"];
const JUNK = ["XYZ-9", "<b>加急</b>", "（微信同号）", "A3仓", "#12", "ok", "一百个托盘以上"];
const REMARKS = ["要雨布", "需押车", "不压车", "走高速"];

/** A small linear congruential generator: the same seed gives the same messages. */
function seeded(seed: number): (n: number) => number {
  let state = seed >>> 0;
  return (n) => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state % n;
  };
}

function spaced(mobile: string): string {
  return `+86 ${mobile.slice(0, 3)} ${mobile.slice(3, 7)} ${mobile.slice(7)}`;
}

/** One message in one of the shapes seen in chats: loose words, spoken, slashes or form lines. */
function message(pick: (n: number) => number): string {
  const one = <T>(list: readonly T[]) => list[pick(list.length)];
  const mobile = one(MOBILES);
  const phone = pick(4) === 0 ? spaced(mobile) : mobile;
  const second = pick(3) === 0 ? one(MOBILES) : "";
  const [from, to] = [one(PLACES), one(PLACES)];
  const parts = {
    name: one(NAMES),
    goods: one(GOODS),
    tons: `${5 + pick(30)}吨`,
    truck: one(TRUCKS),
    day: one(DAYS),
    amount: one(AMOUNTS),
    junk: pick(2) === 0 ? one(JUNK) : "",
    remark: one(REMARKS),
  };
  switch (pick(5)) {
    case 0:
      return [
        parts.name,
        phone,
        second,
        `${from}到${to}`,
        parts.goods,
        parts.tons,
        parts.truck,
        parts.day,
        `运费${parts.amount}`,
        parts.junk,
      ].join(" ");
    case 1:
      return `货主${parts.name}，电话${phone}${second && `，${second}`}，从${from}发往${to}，${parts.goods}，${parts.tons}，${parts.truck}，${parts.day}装，运费${parts.amount}，备注${parts.remark}${parts.junk}`;
    case 2:
      return [parts.name, phone, `${from}-${to}`, parts.goods, parts.tons, parts.truck, parts.day]
        .concat(parts.amount, parts.junk)
        .join("/");
    case 3:
      return [
        `联系人：${parts.name} 电话${phone}`,
        `电话：${mobile}${second && `，${second}`}`,
        `装货地址：${one(ADDRESSES)}`,
        `卸货：${to}`,
        `货物：${parts.goods} ${parts.tons}`,
        pick(2) === 0 ? `车长：${parts.truck}` : "",
        `装货时间：${parts.day}`,
        `运费：${parts.amount}`,
        parts.junk,
      ].join("\n");
    default:
      return `帮我记一下 老客户${parts.name} ${parts.day}装货 装货${from} 卸货${to} ${parts.truck} ${parts.goods} 大概${parts.tons} ${parts.amount}块 ${parts.remark} ${phone} ${second} ${parts.junk}`;
  }
}

export function chatCorpus(count: number, seed = 20261215): string[] {
  const pick = seeded(seed);
  return Array.from({ length: count }, () => message(pick));
}

/** Corpus messages run together into one paste of at least the given length. */
export function longPaste(minLength: number, seed = 7): string {
  const pick = seeded(seed);
  const lines: string[] = [];
  let length = 0;
  while (length < minLength) {
    const next = message(pick);
    lines.push(next);
    length += next.length + 1;
  }
  return lines.join("\n");
}
