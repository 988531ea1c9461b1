import js from "@eslint/js";
import tseslint from "typescript-eslint";
import boundaries from "eslint-plugin-boundaries";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";

// The rooms of client/ and who may import whom (client/README.md says why).
const AREA_IMPORTS = {
  update: [],
  messages: [],
  orders: [],
  contacts: [],
  account: ["update"],
  workbench: ["orders", "contacts"],
};
const AREAS = Object.keys(AREA_IMPORTS);

// Areas import one way only: an entry above that closes a circle stops the lint run.
function assertNoAreaCircle(imports) {
  const done = new Set();
  const visit = (area, path) => {
    if (path.includes(area))
      throw new Error(`areas import in a circle: ${[...path, area].join(" -> ")}`);
    if (done.has(area)) return;
    for (const next of imports[area]) visit(next, [...path, area]);
    done.add(area);
  };
  for (const area of Object.keys(imports)) visit(area, []);
}
assertNoAreaCircle(AREA_IMPORTS);

const clientRooms = {
  files: ["client/**/*.{ts,tsx}"],
  plugins: { boundaries },
  settings: {
    "import/resolver": { node: { extensions: [".ts", ".tsx"] } },
    "boundaries/elements": [
      { type: "root", pattern: "client/app" },
      { type: "base", pattern: "client/core" },
      ...AREAS.map((area) => ({ type: area, pattern: `client/${area}` })),
      // The entry point beside the rooms (main.tsx, the test set-up).
      { type: "root", pattern: "client" },
    ].map((element) => ({ ...element, partialMatch: false })),
  },
  rules: {
    "boundaries/dependencies": [
      "error",
      {
        default: "disallow",
        policies: [
          {
            from: { element: { type: "root" } },
            allow: { to: { element: { types: ["root", "base", ...AREAS] } } },
          },
          { from: { element: { type: "base" } }, allow: { to: { element: { type: "base" } } } },
          ...AREAS.map((area) => ({
            from: { element: { type: area } },
            allow: { to: { element: { types: [area, "base", ...AREA_IMPORTS[area]] } } },
          })),
        ],
      },
    ],
  },
};

export default tseslint.config(
  { ignores: ["build/**", "node_modules/**", "dev/**"] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ["**/*.{ts,tsx}"],
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
    plugins: { "react-hooks": reactHooks },
    rules: {
      ...reactHooks.configs.recommended.rules,
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_" }],
    },
  },
  clientRooms,
);
