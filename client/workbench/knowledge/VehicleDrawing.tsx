// Side views of the vehicle types, drawn here so the client ships its own pictures.
import type { ReactNode } from "react";

const NAMES: Record<string, string> = {
  kb_gaolan: "高栏车",
  kb_pingban: "平板车",
  kb_xiangshi: "厢式车",
  kb_lengcang: "冷藏车",
  kb_van: "小厢货",
  kb_pati: "爬梯车",
  kb_zixie: "自卸车",
  kb_guanche: "罐车",
  kb_weiban: "尾板车",
};

function Wheel({ x }: { x: number }) {
  return (
    <g>
      <circle className="kb-wheel" cx={x} cy={112} r={13} />
      <circle className="kb-hub" cx={x} cy={112} r={5} />
    </g>
  );
}

/** Cab facing left, chassis and three wheels: the common part of the full-size trucks. */
function Truck({ children }: { children: ReactNode }) {
  return (
    <>
      <rect className="kb-frame" x={14} y={102} width={292} height={7} />
      {children}
      <path className="kb-body" d="M14 106 L14 72 L26 50 L64 50 L64 106 Z" />
      <path className="kb-glass" d="M21 72 L30 57 L52 57 L52 72 Z" />
      <line className="kb-line" x1={40} y1={78} x2={40} y2={100} />
      <Wheel x={42} />
      <Wheel x={234} />
      <Wheel x={266} />
    </>
  );
}

const SLATS = [96, 122, 148, 174, 200, 226, 252, 278];

const BODIES: Record<string, ReactNode> = {
  kb_gaolan: (
    <Truck>
      <rect className="kb-deck" x={70} y={94} width={236} height={9} />
      <rect className="kb-line" x={70} y={58} width={236} height={36} />
      <line className="kb-line" x1={70} y1={76} x2={306} y2={76} />
      {SLATS.map((x) => (
        <line key={x} className="kb-line" x1={x} y1={58} x2={x} y2={94} />
      ))}
    </Truck>
  ),
  kb_pingban: (
    <Truck>
      <rect className="kb-deck" x={70} y={94} width={236} height={9} />
      <rect className="kb-line" x={70} y={84} width={236} height={10} />
      {SLATS.map((x) => (
        <line key={x} className="kb-line" x1={x} y1={84} x2={x} y2={94} />
      ))}
    </Truck>
  ),
  kb_xiangshi: (
    <Truck>
      <rect className="kb-body" x={70} y={38} width={236} height={64} />
      <line className="kb-line" x1={290} y1={42} x2={290} y2={98} />
      <line className="kb-line" x1={296} y1={66} x2={302} y2={66} />
    </Truck>
  ),
  kb_lengcang: (
    <Truck>
      <rect className="kb-body" x={70} y={44} width={236} height={58} />
      <rect className="kb-accent" x={70} y={26} width={26} height={18} />
      <g className="kb-line" transform="translate(188 73)">
        <line x1={-14} y1={0} x2={14} y2={0} />
        <line x1={-7} y1={-12} x2={7} y2={12} />
        <line x1={-7} y1={12} x2={7} y2={-12} />
      </g>
      <line className="kb-line" x1={290} y1={48} x2={290} y2={98} />
    </Truck>
  ),
  kb_van: (
    <>
      <rect className="kb-frame" x={46} y={102} width={200} height={7} />
      <rect className="kb-body" x={96} y={50} width={150} height={52} />
      <path className="kb-body" d="M46 106 L46 80 L60 58 L94 58 L94 106 Z" />
      <path className="kb-glass" d="M53 80 L64 64 L84 64 L84 80 Z" />
      <line className="kb-line" x1={232} y1={54} x2={232} y2={98} />
      <Wheel x={74} />
      <Wheel x={218} />
    </>
  ),
  kb_pati: (
    <Truck>
      <rect className="kb-deck" x={70} y={94} width={222} height={9} />
      <rect className="kb-body" x={116} y={82} width={78} height={12} rx={6} />
      <path className="kb-body" d="M124 82 L124 62 L166 62 L176 82 Z" />
      <path className="kb-line" d="M166 66 L202 46 L216 70" />
      <path className="kb-body" d="M210 70 L224 70 L220 82 Z" />
      <line className="kb-line" x1={292} y1={96} x2={318} y2={124} />
      <line className="kb-line" x1={286} y1={100} x2={312} y2={126} />
    </Truck>
  ),
  kb_zixie: (
    <Truck>
      <line className="kb-line kb-ram" x1={130} y1={102} x2={136} y2={72} />
      <path className="kb-body" d="M90 62 L302 62 L302 98 L98 98 Z" transform="rotate(10 302 98)" />
    </Truck>
  ),
  kb_guanche: (
    <Truck>
      <rect className="kb-body" x={74} y={48} width={230} height={50} rx={25} />
      <rect className="kb-accent" x={150} y={40} width={24} height={8} />
      <rect className="kb-accent" x={220} y={40} width={24} height={8} />
      <line className="kb-line" x1={100} y1={98} x2={100} y2={102} />
      <line className="kb-line" x1={280} y1={98} x2={280} y2={102} />
    </Truck>
  ),
  kb_weiban: (
    <Truck>
      <rect className="kb-body" x={70} y={40} width={222} height={62} />
      <line className="kb-line" x1={276} y1={44} x2={276} y2={98} />
      <line className="kb-line" x1={298} y1={104} x2={298} y2={124} />
      <rect className="kb-accent" x={294} y={122} width={24} height={4} />
    </Truck>
  ),
};

export function hasVehicleDrawing(image: string | undefined): image is string {
  return image !== undefined && image in BODIES;
}

export function VehicleDrawing({ image }: { image: string }) {
  return (
    <svg
      className="kb-drawing"
      viewBox="0 18 320 118"
      role="img"
      aria-label={`${NAMES[image]}示意图`}
    >
      <line className="kb-ground" x1={0} y1={126} x2={320} y2={126} />
      {BODIES[image]}
    </svg>
  );
}
