// velimar-native for Node hosts. The lines these types describe are in
// docs/PROTOCOL.md.

import { EventEmitter } from 'node:events';

/** The methods of the command loop. */
export type Method =
  | 'status'
  | 'configure'
  | 'listen'
  | 'recordShortcut'
  | 'cancelShortcutRecording'
  | 'cancel'
  | 'capture'
  | 'insert'
  | 'screen'
  | 'readings'
  | 'accessibilityPermission'
  | 'screenPermission'
  | 'loginSettings';

/** Failures a capture answers with, at "capture" and at a shortcut press. */
export type CaptureErrorCode = 'permissionRequired' | 'noInput' | 'secureInput' | 'unsupportedInput';

/** The program's error codes, as "error" of a failure reply. */
export type ErrorCode =
  | CaptureErrorCode
  | 'targetChanged'
  | 'insertionFailed'
  | 'eventTapUnavailable'
  | 'invalidCommand'
  | 'invalidShortcut'
  | 'screenUnavailable'
  | 'dictionaryUnavailable';

/** Names of errors besides the codes that an insertion can fail with. */
export type InsertionErrorName =
  | 'emptyText'
  | 'textTooLarge'
  | 'invalidRange'
  | 'unsupportedControlCharacter'
  | 'unverifiedTarget'
  | 'cannotSnapshot'
  | 'tooLarge'
  | 'cannotWrite'
  | 'alreadyStarted';

/** The package's own codes: no reply in time, the program gone, or never started. */
export type ClientErrorCode = 'timeout' | 'exited' | 'spawnFailed';

/** The test that refused an insertion ("other" for an error that names no test). */
export type InsertionCheck =
  | 'focus'
  | 'submitReplaced'
  | 'selection'
  | 'pid'
  | 'element'
  | 'value'
  | 'terminalSubmit'
  | 'submitUnverifiable'
  | 'pasteboardBusy'
  | 'noValue'
  | 'noRange'
  | 'released'
  | 'pasteUnconfirmed'
  | 'typingFocus'
  | 'typingValue'
  | 'pasteBusy'
  | 'pasteFocus'
  | 'pasteValue'
  | 'clipboardTooLarge'
  | 'other';

/** "detail" of an insertion's failure. */
export interface InsertionFailureDetail {
  check: InsertionCheck;
  /** Application identifier of the target ("unknown" when the token was not the current capture's). */
  app: string;
  /** The target's role, such as "AXTextField" ("" when unknown). */
  role: string;
  /** Present when the verification gave up ("released", "pasteUnconfirmed"): what the field then held. */
  valueReadable?: boolean;
  valueChanged?: boolean;
  containsText?: boolean;
  /** UTF-16 length of the value read (0 when unreadable) minus that of the expected value. */
  lengthDelta?: number;
  waitedMs?: number;
  /** Present for check "selection". */
  sameElement?: boolean;
  samePID?: boolean;
  selectionAXError?: number;
  selectionStatus?: 'different' | 'unavailable';
  capturedSelectionLocation?: number;
  capturedSelectionLength?: number;
  currentSelectionLocation?: number;
  currentSelectionLength?: number;
  capturedValueLength?: number;
  currentValueLength?: number;
  /** Present when the token named the current capture. */
  targetGone?: boolean;
  targetAXError?: number;
  treeChanged?: boolean;
  /**
   * Present when a paste was sent and the target had not fetched it when the insertion ended:
   * the target may still paste later, getting the dictated text or, where readers cannot be
   * told apart, whatever the clipboard then holds. Never retype the text after it.
   */
  latePaste?: 'dictatedText' | 'userClipboard';
}

/** Every failure of this package. */
export class VelimarNativeError extends Error {
  name: 'VelimarNativeError';
  /** The program's code, an insertion's error name, or the package's own. */
  code: ErrorCode | InsertionErrorName | ClientErrorCode | string;
  /** For "insert": the failure's detail record. For "exited": how it ended. */
  detail?: InsertionFailureDetail | { exitCode: number | null; signal: string | null } | { error: string };
  method?: string;
  id?: string;
}

/** Time limits in milliseconds. */
export interface CallOptions {
  timeoutMs?: number;
}

export interface StartOptions {
  /** The program; default: $VELIMAR_NATIVE, else "velimar-native" on PATH. */
  path?: string;
  /** The program's whole environment; default: this process's. */
  env?: NodeJS.ProcessEnv;
  /** Time limits per method, in place of the defaults. */
  timeouts?: Partial<Record<Method, number>>;
  /** The program's standard error; default: 'inherit'. */
  stderr?: 'inherit' | 'ignore' | 'pipe';
}

export interface ExitInfo {
  code: number | null;
  signal: NodeJS.Signals | null;
  /** When the program could not be started. */
  error?: Error;
}

export interface StatusArguments {
  /** Default true: report "accessibility" too. */
  checkAccessibility?: boolean;
}
export interface StatusResult {
  shortcutListening: boolean;
  inputMonitoring: boolean;
  screen: boolean;
  accessibility?: boolean;
}

export interface Settings {
  holdShortcut?: string;
  handsfreeShortcut?: string;
  pasteShortcut?: string;
  escapeCancels?: boolean;
  selectToEdit?: boolean;
  stopOnCaretMove?: boolean;
  avoidClipboardHistory?: boolean;
}

export type RecordShortcutResult =
  | { shortcut: string }
  | { rejected: 'modifierRequired' | 'unsupportedKey' }
  | { cancelled: true };

export interface CaptureResult {
  /** The capture token for "insert" and "screen". */
  target: string;
  pid: number;
  app: string;
  /** With selectToEdit on and a selection in the field. */
  selectedText?: string;
}

export interface InsertArguments {
  target: string;
  text: string;
  /** Press Return after the text arrived; default false. */
  submit?: boolean;
}
export interface InsertResult {
  verification: 'valueVerified' | 'pasteDispatched';
  insertionPoint?: { x: number; y: number };
}

export interface ScreenResult {
  mimeType: 'image/jpeg';
  /** The JPEG in Base64. */
  data: string;
}

export interface ReadingsResult {
  readings: string[];
}

export type Empty = Record<string, never>;

export interface PressedEvent extends CaptureResult {
  event: 'pressed';
}
export interface CancelEvent {
  event: 'cancel';
  reason: 'shortcut' | 'eventTapDisabled';
}
export interface CaptureErrorEvent {
  event: 'error';
  error: CaptureErrorCode;
  app: string;
}
export interface InvalidLineEvent {
  event: 'error';
  error: 'invalidCommand';
}
export interface LateReply {
  id: string;
  method: string;
  reply: object;
}

/** What each event of a VelimarNative passes to its listeners. */
export interface VelimarNativeEvents {
  pressed: PressedEvent;
  released: { event: 'released' };
  handsfree: { event: 'handsfree' };
  pasteLast: { event: 'pasteLast' };
  cancel: CancelEvent;
  /** The program's "error" event of a capture at a shortcut press. */
  captureError: CaptureErrorEvent;
  /** The program's "error" event for a line it refused. */
  invalidLine: InvalidLineEvent;
  /** A reply that came after its request was given up for its time limit. */
  lateReply: LateReply;
  /** An output line that is neither a reply to a request nor a known event. */
  unexpectedLine: string;
  exit: ExitInfo;
}

export class VelimarNative extends EventEmitter {
  /** Spawns the program; the instance is usable at once. */
  static start(options?: StartOptions): VelimarNative;
  /** Runs `--version`. */
  static version(options?: { path?: string; env?: NodeJS.ProcessEnv }): Promise<{ version: string; protocol: number }>;

  readonly pid: number | undefined;
  readonly running: boolean;

  status(args?: StatusArguments, options?: CallOptions): Promise<StatusResult>;
  configure(settings: Settings, options?: CallOptions): Promise<Empty>;
  listen(options?: CallOptions): Promise<Empty>;
  recordShortcut(options?: CallOptions): Promise<RecordShortcutResult>;
  cancelShortcutRecording(options?: CallOptions): Promise<Empty>;
  cancel(options?: CallOptions): Promise<Empty>;
  capture(options?: CallOptions): Promise<CaptureResult>;
  insert(args: InsertArguments, options?: CallOptions): Promise<InsertResult>;
  screen(args: { target: string }, options?: CallOptions): Promise<ScreenResult>;
  readings(args: { text: string }, options?: CallOptions): Promise<ReadingsResult>;
  accessibilityPermission(options?: CallOptions): Promise<{ accessibility: boolean }>;
  screenPermission(options?: CallOptions): Promise<{ screen: boolean }>;
  loginSettings(options?: CallOptions): Promise<Empty>;
  /** Any method with any keys, unchecked. */
  call(method: string, args?: Record<string, unknown>, options?: CallOptions): Promise<Record<string, unknown>>;
  /** Ends the program's input and resolves once it has exited (SIGTERM after timeoutMs, SIGKILL after twice that). */
  close(options?: { timeoutMs?: number }): Promise<ExitInfo>;

  on<E extends keyof VelimarNativeEvents>(event: E, listener: (value: VelimarNativeEvents[E]) => void): this;
  once<E extends keyof VelimarNativeEvents>(event: E, listener: (value: VelimarNativeEvents[E]) => void): this;
  off<E extends keyof VelimarNativeEvents>(event: E, listener: (value: VelimarNativeEvents[E]) => void): this;
}

export interface MuteEvent {
  event: 'mute';
  supported: boolean;
  /** With supported true: whether this process muted the device (false: it was muted already). */
  changed?: boolean;
}

/** The --mute-output mode. */
export class MuteOutput extends EventEmitter {
  /** Resolves once the first "mute" event has come. */
  static start(options?: { path?: string; env?: NodeJS.ProcessEnv; stderr?: 'inherit' | 'ignore' | 'pipe'; timeoutMs?: number }): Promise<MuteOutput>;
  /** The first take-over. */
  readonly first: MuteEvent;
  readonly pid: number | undefined;
  readonly running: boolean;
  /** Ends the mode, which gives back what it muted. */
  stop(options?: { timeoutMs?: number }): Promise<ExitInfo>;
  on(event: 'mute', listener: (event: MuteEvent) => void): this;
  on(event: 'unexpectedLine', listener: (line: string) => void): this;
  on(event: 'exit', listener: (exit: ExitInfo) => void): this;
}

/**
 * An Electron accelerator as a shortcut text of the program's grammar for
 * the platform ("CommandOrControl+Shift+Space" is "Control+Shift+Space" on
 * Linux). Throws a VelimarNativeError with code "invalidShortcut" for what
 * the grammar cannot express.
 */
export function shortcutFromAccelerator(accelerator: string, platform?: 'linux' | 'darwin' | NodeJS.Platform): string;
