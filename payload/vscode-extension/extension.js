// Morlune Focus: opens a file at a line and column and briefly highlights that line.
// Morlune calls the command with a location; run from the palette, it asks for "path:line:col".
const vscode = require('vscode');

const HIGHLIGHT_MS = 1500;

function parseLocation(text) {
  const match = /^(.*?)(?::(\d+))?(?::(\d+))?$/.exec(String(text).trim());
  if (!match || !match[1]) return undefined;
  return {
    path: match[1],
    line: Math.max(parseInt(match[2] || '1', 10) - 1, 0),
    column: Math.max(parseInt(match[3] || '1', 10) - 1, 0),
  };
}

async function jump(location) {
  if (typeof location === 'string') location = parseLocation(location);
  if (!location) {
    const typed = await vscode.window.showInputBox({ prompt: 'Location (path:line:column)' });
    location = typed && parseLocation(typed);
  }
  if (!location) return;

  const document = await vscode.workspace.openTextDocument(vscode.Uri.file(location.path));
  const editor = await vscode.window.showTextDocument(document);
  const line = Math.min(location.line || 0, document.lineCount - 1);
  const position = new vscode.Position(line, location.column || 0);
  editor.selection = new vscode.Selection(position, position);
  editor.revealRange(new vscode.Range(position, position), vscode.TextEditorRevealType.InCenter);

  const highlight = vscode.window.createTextEditorDecorationType({
    isWholeLine: true,
    backgroundColor: new vscode.ThemeColor('editor.findMatchHighlightBackground'),
  });
  editor.setDecorations(highlight, [document.lineAt(line).range]);
  setTimeout(() => highlight.dispose(), HIGHLIGHT_MS);
}

function activate(context) {
  context.subscriptions.push(vscode.commands.registerCommand('morlune.focus.jump', jump));
}

function deactivate() {}

module.exports = { activate, deactivate, parseLocation };
