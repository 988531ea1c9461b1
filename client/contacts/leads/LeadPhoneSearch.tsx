import { useState } from "react";
import { phoneBoxDigits, searchFromBox } from "./leadSearch";

type LeadPhoneSearchProps = {
  searchPhone: string;
  onSearch: (phone: string) => void;
  onError: (text: string) => void;
};

export function LeadPhoneSearch({ searchPhone, onSearch, onError }: LeadPhoneSearchProps) {
  const [typed, setTyped] = useState("");

  function search() {
    const outcome = searchFromBox(typed);
    if ("error" in outcome) onError(outcome.error);
    else onSearch(outcome.searchPhone);
  }

  function clear() {
    setTyped("");
    onSearch("");
    onError("");
  }

  return (
    <div className="lead-search">
      <div className="lead-search-row">
        <input
          type="text"
          inputMode="numeric"
          placeholder="手机号"
          value={typed}
          onChange={(e) => setTyped(phoneBoxDigits(e.target.value))}
          onKeyDown={(e) => {
            if (e.key === "Enter") search();
          }}
        />
        <button type="button" onClick={search}>
          搜索
        </button>
        {searchPhone !== "" && (
          <button type="button" onClick={clear}>
            清除
          </button>
        )}
      </div>
      {searchPhone !== "" && (
        <p className="lead-search-line">正在按手机号查找你名下的线索，不用切换页面</p>
      )}
    </div>
  );
}
