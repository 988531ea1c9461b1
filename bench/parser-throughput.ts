// Throughput of the order text parser over 10,000 varied messages, in messages per second, and
// the time one fill of a 2,000-character paste takes against a frame.
// Run: npx vite-node bench/parser-throughput.ts
import { fillFromParse } from "../client/orders/entry/orderEntry";
import { parseOrderText } from "../client/orders/text-parser/parseOrderText";
import { longPaste } from "../client/orders/text-parser/testing/chatCorpus";

const NAMES = ["张三", "李四", "王五", "赵六", "孙七", "周八", "吴九", "郑十", "魏晓峰", "钱多多"];
const PLACES = ["上海", "广州", "杭州", "成都", "北京", "天津", "临沂", "石家庄", "郑州", "西安"];
const GOODS = ["钢材", "普货", "设备", "化肥", "家具", "饮料", "石材", "冻品", "纸箱", "配件"];
const TRUCKS = ["13米高栏", "9.6米厢货", "4.2米平板", "9米6高栏", "6.8米冷藏车", "17.5米平板"];
const DAYS = ["明天上午", "后天", "今天", "下周三", "周五", "12月25日", "2026-03-20", "明早"];

function message(i: number): string {
  const name = NAMES[i % NAMES.length];
  const phone = `13${String(800000000 + ((i * 7919) % 100000000)).padStart(9, "0")}`;
  const from = PLACES[i % PLACES.length];
  const to = PLACES[(i * 3 + 1) % PLACES.length];
  const goods = GOODS[(i * 7) % GOODS.length];
  const truck = TRUCKS[i % TRUCKS.length];
  const day = DAYS[(i * 5) % DAYS.length];
  const tons = 5 + (i % 30);
  const price = 1000 + (i % 90) * 100;
  switch (i % 5) {
    case 0:
      return `${name} ${phone} ${from}到${to} ${goods} ${tons}吨 ${truck} ${day} 运费${price}`;
    case 1:
      return `货主${name}，电话${phone}，从${from}发往${to}，${goods}${tons}吨，${truck}，${day}装，运费${price}块钱，备注要雨布`;
    case 2:
      return `${name}/${phone}/${from}-${to}/${goods}/${tons}吨/${truck}/${day}/${price}元`;
    case 3:
      return [
        `联系人：${name} ${phone}`,
        `装货地：${from}`,
        `卸货地：${to}`,
        `货物：${goods} ${tons}吨`,
        `车型：${truck}`,
        `装货时间：${day}`,
        `运费：${price}`,
      ].join("\n");
    default:
      return `帮我记一下 老客户 ${day}装货，${from}→${to} ${truck} ${goods} 大概${tons}吨 ${price}块 需押车`;
  }
}

const MESSAGES = Array.from({ length: 10_000 }, (_, i) => message(i));

function round(): number {
  const start = performance.now();
  let recognised = 0;
  for (const text of MESSAGES) if (!parseOrderText(text).isEmpty) recognised += 1;
  const seconds = (performance.now() - start) / 1000;
  if (recognised !== MESSAGES.length) throw new Error(`only ${recognised} messages recognised`);
  return MESSAGES.length / seconds;
}

round();
const rates = Array.from({ length: 5 }, round).sort((a, b) => a - b);
const medianRate = rates[Math.floor(rates.length / 2)];
console.log(
  `parser: ${MESSAGES.length} messages × ${rates.length} rounds, median ${Math.round(medianRate)} messages/s ` +
    `(min ${Math.round(rates[0])}, max ${Math.round(rates[rates.length - 1])})`,
);

// A 2,000-character paste is parsed in the click handler: it must fit well inside one frame.
// Each paste is timed five times; its best time is its own cost, the worst sample adds whatever
// else the machine was doing.
const FRAME_MS = 1000 / 60;
const PASTES = Array.from({ length: 50 }, (_, i) => longPaste(2000, i + 1));
const SHORT = MESSAGES.slice(0, PASTES.length);

function fillMs(text: string): number {
  const start = performance.now();
  fillFromParse(parseOrderText(text));
  return performance.now() - start;
}

function timings(texts: readonly string[]): { best: number[]; worstSample: number } {
  const samples = texts.map((text) => Array.from({ length: 5 }, () => fillMs(text)));
  return {
    best: samples.map((runs) => Math.min(...runs)).sort((a, b) => a - b),
    worstSample: Math.max(...samples.flat()),
  };
}

const median = (sorted: readonly number[]) => sorted[Math.floor(sorted.length / 2)];
const ofFrame = (ms: number) => `${((ms / FRAME_MS) * 100).toFixed(1)}% of a 60 Hz frame`;

timings(PASTES);
const paste = timings(PASTES);
const short = timings(SHORT);
const pasteLength = Math.round(PASTES.reduce((sum, text) => sum + text.length, 0) / PASTES.length);
console.log(
  `paste fill: ${PASTES.length} pastes, ${pasteLength} characters on average: ` +
    `median ${median(paste.best).toFixed(2)} ms (${ofFrame(median(paste.best))}), ` +
    `slowest paste ${paste.best[paste.best.length - 1].toFixed(2)} ms ` +
    `(${ofFrame(paste.best[paste.best.length - 1])}), worst single sample ` +
    `${paste.worstSample.toFixed(2)} ms; ${(median(paste.best) / median(short.best)).toFixed(1)}× ` +
    `a one-line message (${median(short.best).toFixed(3)} ms)`,
);
