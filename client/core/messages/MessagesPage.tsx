import type { MessagesPageProps } from "../shell/pageProps";

export function MessagesPage(_props: MessagesPageProps) {
  return (
    <div className="page-placeholder">
      <h1 className="page-title">消息</h1>
    </div>
  );
}
