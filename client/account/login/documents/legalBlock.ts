export type LegalDocId = "terms" | "privacy";

export type LegalBlockKind = "meta" | "notice" | "h2" | "h3" | "p" | "li" | "open";

/** One block of a built-in document; `doc` only on "open" blocks. */
export type LegalBlock = { k: LegalBlockKind; t: string; doc?: LegalDocId };
