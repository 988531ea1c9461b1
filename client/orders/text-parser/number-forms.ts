// Forms that the parser recognises wherever they stand: mobile numbers, prices, weights, lengths.
// Sources only; each user builds its own RegExp so no lastIndex is shared.

export const MOBILE_SOURCE = String.raw`(?<!\d)(?:\+?86)?(1[3-9]\d{9})(?!\d)`;
export const PRICE_SOURCE = String.raw`(\d+(?:\.\d+)?)\s*(?:元|块钱|块)`;
export const WEIGHT_SOURCE = String.raw`(\d+(?:\.\d+)?)\s*吨`;
/** 9米6 is 9.6 m; it may neither start inside a decimal number nor take the head of a number. */
export const SPLIT_LENGTH_SOURCE = String.raw`(?<!\d)(?<!\d\.)(\d+)\s*米\s*(\d)(?!\d)(?!\.\d)`;
export const LENGTH_SOURCE = String.raw`(\d+(?:\.\d+)?)\s*米`;
