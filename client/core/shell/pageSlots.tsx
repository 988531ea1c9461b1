// The pages of the shell. Each shows its title until its own screen takes its place here.
import type {
  MessagesPageProps,
  MinePageProps,
  OrdersPageProps,
  WorkbenchPageProps,
} from "./pageProps";

function PageTitle({ title }: { title: string }) {
  return (
    <div className="page-placeholder">
      <h1 className="page-title">{title}</h1>
    </div>
  );
}

export function OrdersPage(_props: OrdersPageProps) {
  return <PageTitle title="订单" />;
}

export function WorkbenchPage(_props: WorkbenchPageProps) {
  return <PageTitle title="工作台" />;
}

export function MessagesPage(_props: MessagesPageProps) {
  return <PageTitle title="消息" />;
}

export function MinePage(_props: MinePageProps) {
  return <PageTitle title="我的" />;
}
