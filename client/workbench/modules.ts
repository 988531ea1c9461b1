// The module grid of the workbench home, in order.
export type WorkbenchModuleId =
  "team" | "leads" | "perf" | "knowledge" | "contacts" | "memo" | "checkin";

export type WorkbenchModule = {
  id: WorkbenchModuleId;
  title: string;
  caption: string;
  badge: number;
};

export type ModuleBadges = { pendingReviews: number; leadBadge: number; contactBadge: number };

export function workbenchModules(isManager: boolean, badges: ModuleBadges): WorkbenchModule[] {
  const modules: WorkbenchModule[] = [
    {
      id: "team",
      title: "团队管理",
      caption: "审核、配单和下级员工",
      badge: badges.pendingReviews,
    },
    {
      id: "leads",
      title: "货主线索",
      caption: "挖掘客户，超时未认领回到线索池",
      badge: badges.leadBadge,
    },
    { id: "perf", title: "业绩", caption: "个人成交与服务费汇总", badge: 0 },
    { id: "knowledge", title: "知识库", caption: "车型、运价、话术，打电话前翻一下", badge: 0 },
    {
      id: "contacts",
      title: "通讯录",
      caption: "业务相关的货主和司机",
      badge: badges.contactBadge,
    },
    { id: "memo", title: "备忘录", caption: "待办和跟进要点", badge: 0 },
    { id: "checkin", title: "打卡", caption: "上下班打卡与月度考勤", badge: 0 },
  ];
  return isManager ? modules : modules.filter((module) => module.id !== "team");
}
