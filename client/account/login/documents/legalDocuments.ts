import type { LegalBlock, LegalDocId } from "./legalBlock";
import { PRIVACY_BLOCKS } from "./privacy";
import { TERMS_BLOCKS } from "./terms";

export type LegalDocument = { shortTitle: string; longTitle: string; blocks: LegalBlock[] };

export const LEGAL_DOCUMENTS: Record<LegalDocId, LegalDocument> = {
  terms: { shortTitle: "用户协议", longTitle: "VarnikCRM 用户协议", blocks: TERMS_BLOCKS },
  privacy: { shortTitle: "隐私政策", longTitle: "VarnikCRM 隐私政策", blocks: PRIVACY_BLOCKS },
};
