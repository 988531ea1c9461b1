// The example messages behind the entry dialog's template buttons.

export type EntryTemplate = { label: string; text: string };

export const ENTRY_TEMPLATES: readonly EntryTemplate[] = [
  { label: "空格", text: "张三 13800138000 上海到广州 钢材 20吨 13米高栏 明天上午 运费8000" },
  {
    label: "口语",
    text: "货主李四，电话13900001111，从杭州发往成都，普货32吨，9.6米厢货，后天装，运费12000，备注要雨布",
  },
  { label: "斜杠", text: "王五/18612345678/北京-天津/设备/5吨/4.2米平板/今天/3000元" },
  {
    label: "分行",
    text: [
      "货主：张三",
      "电话：13800138000",
      "装货地：上海",
      "卸货地：广州",
      "货物：钢材",
      "吨位：20吨",
      "车型：高栏",
      "车长：13米",
      "装货时间：明天上午",
      "运费：8000",
      "备注：要雨布",
    ].join("\n"),
  },
];
