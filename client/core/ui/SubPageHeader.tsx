import "./ui.css";

export function SubPageHeader({ title, onBack }: { title: string; onBack: () => void }) {
  return (
    <header className="sub-page-header">
      <button type="button" onClick={onBack}>
        返回
      </button>
      <h2 className="page-title">{title}</h2>
    </header>
  );
}
