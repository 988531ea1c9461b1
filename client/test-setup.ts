import "@testing-library/jest-dom/vitest";
import { configure } from "@testing-library/react";

// Waits end as soon as the screen matches; the longer limit only spares shared, loaded machines.
configure({ asyncUtilTimeout: 5000 });
