// Running the programs that do the actual baking.
import { spawn } from 'node:child_process';

// Resolves to the program's output. No shell is involved.
export function run(program, args, { input, cwd } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(program, args.map(String), { cwd });
    const [output, errors] = [[], []];
    child.stdout.on('data', (data) => output.push(data));
    child.stderr.on('data', (data) => errors.push(data));
    child.stdin.on('error', () => {}); // a program that stops reading says why as it exits
    child.on('error', (error) => reject(new Error(`cannot run ${program}: ${error.message}`)));
    child.on('close', (status) => {
      if (status === 0) resolve(Buffer.concat(output));
      else reject(new Error(`${program} ${args.join(' ')} failed:\n${Buffer.concat(errors)}`));
    });
    child.stdin.end(input);
  });
}
