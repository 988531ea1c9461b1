import { Fragment } from "react";
import { LOGISTICS_STEPS, logisticsStepIndex } from "../logistics";

export function LogisticsSteps({ progress }: { progress: string }) {
  const current = logisticsStepIndex(progress);
  return (
    <ol className="logistics-steps" aria-label="物流进度">
      {LOGISTICS_STEPS.map((step, index) => (
        <Fragment key={step.code}>
          {index > 0 && (
            <li className="step-separator" aria-hidden="true">
              ›
            </li>
          )}
          <li
            className={index < current ? "step done" : index === current ? "step current" : "step"}
            aria-current={index === current ? "step" : undefined}
          >
            {step.label}
          </li>
        </Fragment>
      ))}
    </ol>
  );
}
