import type { MinePageProps } from "../shell/pageProps";

export function MinePage(_props: MinePageProps) {
  return (
    <div className="page-placeholder">
      <h1 className="page-title">我的</h1>
    </div>
  );
}
