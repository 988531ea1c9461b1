export type KnowledgeBlock =
  | { readonly type: "p" | "h" | "tip" | "warn" | "copy"; readonly text: string }
  | { readonly type: "bullets" | "steps"; readonly items: readonly string[] }
  | {
      readonly type: "table";
      readonly headers: readonly string[];
      readonly rows: readonly (readonly string[])[];
    }
  | { readonly type: "script"; readonly who: string; readonly lines: readonly string[] };

export type KnowledgeBlockType = KnowledgeBlock["type"];

export interface KnowledgeSection {
  readonly id: string;
  readonly title: string;
  /** Picture key; no picture ships with the client, so views may ignore it. */
  readonly image?: string;
  readonly blocks: readonly KnowledgeBlock[];
}

export interface KnowledgeModule {
  readonly id: string;
  readonly title: string;
  readonly blurb: string;
  readonly sections: readonly KnowledgeSection[];
}

export interface KnowledgeDocument {
  readonly title: string;
  readonly intro: string;
  readonly modules: readonly KnowledgeModule[];
}
