import { visiblePhoneDigits, withheldPhoneLine } from "./cardTexts";
import type { OldShipperCard } from "./oldShipperCard";

type CardPhoneProps = { card: OldShipperCard; onCopy: (digits: string) => void };

/** The number large with its copy button, or the withheld line while feedback is owed. */
export function CardPhone({ card, onCopy }: CardPhoneProps) {
  const digits = visiblePhoneDigits(card);
  if (digits === null) return <p className="card-phone-withheld">{withheldPhoneLine(card)}</p>;
  return (
    <div className="card-phone">
      <div className="card-phone-row">
        <span className="card-phone-digits">{digits}</span>
        <button type="button" className="copy-number" onClick={() => onCopy(digits)}>
          复制号码
        </button>
      </div>
      <p className="card-phone-hint">电脑端不能直接拨号，复制后用微信、座机或手机打。</p>
    </div>
  );
}
