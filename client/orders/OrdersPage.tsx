import type { OrdersPageProps } from "../core/shell/pageProps";

export function OrdersPage(_props: OrdersPageProps) {
  return (
    <div className="page-placeholder">
      <h1 className="page-title">订单</h1>
    </div>
  );
}
