// POSTs of the contacts area: each carries this computer's id, fetched just before it.
import { apiRequest } from "../core/api";
import { getDeviceProfile } from "../core/device";

export async function postWithDevice(
  path: string,
  body: Record<string, unknown>,
): Promise<unknown> {
  const { id: deviceId } = await getDeviceProfile();
  return apiRequest("POST", path, { body: { ...body, deviceId } });
}
