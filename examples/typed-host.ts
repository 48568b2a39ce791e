// Every method, event and helper of the Node package, as a TypeScript host
// writes them. The type check of the package's declarations compiles this
// file (js/velimar-native: npm run typecheck). The calls marked as expected
// errors must stay errors, so declarations that grew too loose fail the
// check too.

import { setPreventsActivation } from '../js/vitrane';
import {
  InsertionFailureDetail,
  MuteOutput,
  RecordShortcutResult,
  VelimarNative,
  VelimarNativeError,
  shortcutFromAccelerator,
} from '../js/velimar-native';

async function everyMethod(): Promise<void> {
  const { version, protocol }: { version: string; protocol: number } = await VelimarNative.version();
  console.log(version, protocol);

  const native = VelimarNative.start({
    path: process.env.VELIMAR_NATIVE,
    env: { ...process.env },
    timeouts: { insert: 90_000, recordShortcut: 30_000 },
    stderr: 'inherit',
  });
  const pid: number | undefined = native.pid;
  const running: boolean = native.running;
  console.log(pid, running);

  const status = await native.status({ checkAccessibility: false });
  const flags: boolean[] = [status.shortcutListening, status.inputMonitoring, status.screen];
  const accessibility: boolean | undefined = status.accessibility;
  console.log(flags, accessibility);

  await native.configure({
    holdShortcut: shortcutFromAccelerator('CommandOrControl+Shift+Space'),
    handsfreeShortcut: shortcutFromAccelerator('Super+Space', 'linux'),
    pasteShortcut: shortcutFromAccelerator('Alt+F9', 'darwin'),
    escapeCancels: true,
    selectToEdit: false,
    stopOnCaretMove: false,
    avoidClipboardHistory: true,
  });
  await native.listen({ timeoutMs: 2000 });

  const recorded: RecordShortcutResult = await native.recordShortcut();
  if ('shortcut' in recorded) await native.configure({ holdShortcut: recorded.shortcut });
  else if ('rejected' in recorded) console.log(recorded.rejected === 'modifierRequired');
  else console.log(recorded.cancelled);
  await native.cancelShortcutRecording();

  const captured = await native.capture();
  const token: string = captured.target;
  const selection: string | undefined = captured.selectedText;
  console.log(captured.pid + 1, captured.app.length, selection);

  try {
    const proof = await native.insert({ target: token, text: 'dictated text', submit: false });
    const verification: 'valueVerified' | 'pasteDispatched' = proof.verification;
    const x: number | undefined = proof.insertionPoint?.x;
    console.log(verification, x);
  } catch (error) {
    if (error instanceof VelimarNativeError && error.method === 'insert') {
      const detail = error.detail as InsertionFailureDetail;
      const check: string = detail.check;
      const arrived: boolean | undefined = detail.containsText;
      console.log(error.code, check, arrived, detail.lengthDelta, detail.selectionStatus, detail.targetGone);
    }
  }

  const picture = await native.screen({ target: token });
  const jpeg: Buffer = Buffer.from(picture.data, 'base64');
  console.log(picture.mimeType, jpeg.length);

  const { readings }: { readings: string[] } = await native.readings({ text: '今日は良い天気です' });
  console.log(readings.join(' '));

  const { accessibility: trusted }: { accessibility: boolean } = await native.accessibilityPermission();
  const { screen }: { screen: boolean } = await native.screenPermission();
  console.log(trusted, screen);
  await native.loginSettings();
  await native.cancel();
  const raw: Record<string, unknown> = await native.call('status', { checkAccessibility: true }, { timeoutMs: 1000 });
  console.log(raw);

  // @ts-expect-error an insertion needs its capture's token
  await native.insert({ text: 'no target' }).catch(() => undefined);
  // @ts-expect-error "submit" is a boolean
  await native.insert({ target: token, text: 'x', submit: 'yes' }).catch(() => undefined);
  // @ts-expect-error there is no such setting
  await native.configure({ holdShortcuts: 'Fn' }).catch(() => undefined);

  const exit = await native.close({ timeoutMs: 3000 });
  const code: number | null = exit.code;
  console.log(code, exit.signal);
}

function everyEvent(native: VelimarNative): void {
  native.on('pressed', (event) => {
    const token: string = event.target;
    console.log(token, event.app, event.pid);
  });
  native.on('released', (event) => console.log(event.event));
  native.on('handsfree', (event) => console.log(event.event));
  native.on('pasteLast', (event) => console.log(event.event));
  native.on('cancel', (event) => {
    const reason: 'shortcut' | 'eventTapDisabled' = event.reason;
    console.log(reason);
  });
  native.on('captureError', (event) => console.log(event.error, event.app));
  native.on('invalidLine', (event) => console.log(event.error));
  native.on('lateReply', (late) => console.log(late.id, late.method, late.reply));
  native.on('unexpectedLine', (line) => console.log(line.length));
  native.on('exit', (exit) => console.log(exit.code, exit.signal, exit.error?.message));
  native.once('released', () => undefined);
}

async function muteDuringDictation(): Promise<void> {
  const mute = await MuteOutput.start({ path: process.env.VELIMAR_NATIVE, timeoutMs: 3000 });
  const muted: boolean = mute.first.supported && mute.first.changed === true;
  console.log(muted, mute.pid, mute.running);
  mute.on('mute', (event) => console.log(event.supported, event.changed));
  mute.on('exit', (exit) => console.log(exit.code));
  await mute.stop({ timeoutMs: 2000 });
}

// In Electron's main process: window.getNativeWindowHandle() is the Buffer.
function keepFocusInTheUsersField(handle: Buffer): boolean {
  // @ts-expect-error the second argument is a boolean
  setPreventsActivation(handle, 1);
  return setPreventsActivation(handle, true);
}

export { everyMethod, everyEvent, muteDuringDictation, keepFocusInTheUsersField };
