// The fields the order text parser fills, all as texts.

export type ParseFields = {
  name: string;
  phone: string;
  origin: string;
  dest: string;
  cargo: string;
  weight: string;
  vehicle: string;
  length: string;
  time: string;
  freight: string;
  remark: string;
};

export type ParseField = keyof ParseFields;

export function emptyParseFields(): ParseFields {
  return {
    name: "",
    phone: "",
    origin: "",
    dest: "",
    cargo: "",
    weight: "",
    vehicle: "",
    length: "",
    time: "",
    freight: "",
    remark: "",
  };
}
