import type { WorkbenchPageProps } from "../core/shell/pageProps";

export function WorkbenchPage(_props: WorkbenchPageProps) {
  return (
    <div className="page-placeholder">
      <h1 className="page-title">工作台</h1>
    </div>
  );
}
