/**
 * Whether a click on the window may activate the host application.
 *
 * With `prevents` true a click still reaches the window, but the window
 * manager does not give it the focus: the application in front keeps its
 * focused text field, where dictated text goes.
 *
 * @param handle the window's native handle: Electron's
 *   `BrowserWindow.getNativeWindowHandle()` (on Linux 4 bytes holding the
 *   X11 window id), or the id in 8 bytes, in the machine's byte order.
 * @param prevents true to keep clicks from activating, false to restore.
 * @returns true when the window took the setting; false for anything else
 *   (a wrong argument, no display, no such window, a call off the main
 *   thread). It never throws.
 */
export function setPreventsActivation(handle: Buffer, prevents: boolean): boolean;
