// Claiming a lead of a claim channel.
import { apiRequest } from "../../core/api";

export async function claimLead(id: number): Promise<void> {
  await apiRequest("POST", `/leads/${id}/claim`, { body: {} });
}
