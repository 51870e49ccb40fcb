// How scripts/lint lints the JavaScript: every tracked .js and .mjs file and the page's inline
// scripts, each against the globals of where it runs. File patterns are relative to the top of the
// repository, where scripts/lint runs ESLint.
import js from '@eslint/js';
import html from 'eslint-plugin-html';
import globals from 'globals';

const page = 'src/hosts/web/page';

// The names that the page's classic scripts define for other files, and the files that use them:
// the page's modules, and the worker, into which the bundle writes `build` and judge.js. A file
// may read only the names it is listed with, and assign none; the file that defines one need not
// use it itself.
const shared = {
  definedIn: {
    [`${page}/judge.js`]: ['judge'],
    [`${page}/keeper.js`]: ['keeper'],
  },
  usedIn: {
    [`${page}/index.html`]: ['keeper'],
    [`${page}/keeper.js`]: ['judge'],
    [`${page}/main.js`]: ['judge', 'keeper'],
    [`${page}/files.js`]: ['judge', 'keeper'],
    [`${page}/service-worker.js`]: ['build', 'judge'],
  },
};

const readonly = (names) => Object.fromEntries(names.map((name) => [name, 'readonly']));

// judge.js runs both in the page and in the worker, and so may use only what both have.
const pageAndWorker = Object.fromEntries(
  Object.entries(globals.browser).filter(([name]) => name in globals.serviceworker),
);

export default [
  { ignores: ['**/node_modules/', 'build/', '.cache/'] },
  js.configs.recommended,
  {
    rules: {
      // An empty catch is how the code says that a failure there changes nothing.
      'no-empty': ['error', { allowEmptyCatch: true }],
      'array-callback-return': 'error',
      'no-constructor-return': 'error',
      'no-self-compare': 'error',
      'no-template-curly-in-string': 'error',
      'no-unmodified-loop-condition': 'error',
      'no-unreachable-loop': 'error',
    },
  },
  {
    files: ['**/*.mjs'],
    languageOptions: { globals: globals.node },
  },
  // The web app's tests and its figures also hand functions to the browser, to run in the page.
  {
    files: ['tests/hosts/web/*.mjs', 'bench/*.mjs'],
    languageOptions: { globals: globals.browser },
  },
  {
    files: [`${page}/*.js`],
    ignores: [`${page}/judge.js`, `${page}/service-worker.js`],
    languageOptions: { globals: globals.browser },
  },
  // Classic scripts, whose top-level names are seen by the scripts after them.
  {
    files: [
      `${page}/judge.js`,
      `${page}/keeper.js`,
      `${page}/service-worker.js`,
      `${page}/index.html`,
    ],
    languageOptions: { sourceType: 'script' },
  },
  {
    files: [`${page}/judge.js`],
    languageOptions: { globals: pageAndWorker },
  },
  {
    files: [`${page}/service-worker.js`],
    languageOptions: { globals: globals.serviceworker },
  },
  {
    files: [`${page}/index.html`],
    plugins: { html },
    languageOptions: { globals: globals.browser },
  },
  ...Object.entries(shared.definedIn).map(([file, names]) => ({
    files: [file],
    rules: { 'no-unused-vars': ['error', { varsIgnorePattern: `^(${names.join('|')})$` }] },
  })),
  ...Object.entries(shared.usedIn).map(([file, names]) => ({
    files: [file],
    languageOptions: { globals: readonly(names) },
  })),
];
