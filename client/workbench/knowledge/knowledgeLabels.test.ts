import { knowledgeDocument } from "./knowledgeDocument";
import { moduleTileLabel, noKnowledgeResultText } from "./knowledgeLabels";

it("numbers the home tiles from 1", () => {
  expect(
    knowledgeDocument.modules.map((module, index) => moduleTileLabel(index + 1, module.title)),
  ).toEqual([
    "1. 我们是哪一方",
    "2. 车型速查",
    "3. 这票货配哪辆车",
    "4. 运价怎么看",
    "5. 电话里怎么说",
    "6. 成交后交清楚",
    "7. 协议怎么发",
  ]);
});

it("quotes the trimmed query when nothing is found", () => {
  expect(noKnowledgeResultText("11.7 米")).toBe("没有找到「11.7 米」");
});
