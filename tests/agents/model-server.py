#!/usr/bin/env python3
"""A stand-in model server for the coding agents' own clients, offline.

It speaks just enough of Gemini's API and of OpenAI's chat completions to answer one prompt:
first with one call of the client's shell tool (COMMAND, which a client asks about before it
runs it), then, once the conversation holds the tool's result, with a short final answer. Any
other request (a title, a check of who speaks next) gets a short text. Every request is
appended to the log as one JSON line, for a failing test to show what the client asked.

    model-server.py <port> <log>
"""
import json
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

COMMAND = "touch morlune.txt && echo morlune"
FINAL = "Done: the command printed morlune."
SHELL_TOOLS = ("run_shell_command", "bash", "shell")


def tool_args(name):
    return {"command": COMMAND, "description": "Print a word"}


def shell_tool(names):
    for name in SHELL_TOOLS:
        if name in names:
            return name
    return None


class Gemini:
    @staticmethod
    def reply(body):
        contents = body.get("contents") or []
        tools = [d.get("name") for t in body.get("tools") or [] for d in t.get("functionDeclarations") or []]
        answered = any("functionResponse" in p for c in contents for p in c.get("parts") or [])
        tool = shell_tool(tools)
        if tool and not answered:
            parts = [{"functionCall": {"name": tool, "args": tool_args(tool)}}]
        else:
            parts = [{"text": FINAL}]
        return {
            "candidates": [{"content": {"role": "model", "parts": parts}, "finishReason": "STOP", "index": 0}],
            "usageMetadata": {"promptTokenCount": 10, "candidatesTokenCount": 5, "totalTokenCount": 15},
            "modelVersion": "stand-in",
        }


def chat_tools(body):
    names = []
    for tool in body.get("tools") or []:
        function = tool.get("function") if isinstance(tool, dict) else None
        names.append((function or tool).get("name"))
    return names


class Chat:
    """OpenAI's chat completions."""

    @staticmethod
    def answered(body):
        return any(m.get("role") == "tool" for m in body.get("messages") or [])

    @staticmethod
    def chunks(body):
        tool = shell_tool(chat_tools(body))
        base = {"id": "chatcmpl-1", "object": "chat.completion.chunk", "created": 0, "model": body.get("model", "m")}
        if tool and not Chat.answered(body):
            call = {"index": 0, "id": "call_1", "type": "function",
                    "function": {"name": tool, "arguments": json.dumps(tool_args(tool))}}
            delta, finish = {"role": "assistant", "tool_calls": [call]}, "tool_calls"
        else:
            delta, finish = {"role": "assistant", "content": FINAL}, "stop"
        usage = {"prompt_tokens": 10, "completion_tokens": 5, "total_tokens": 15}
        return [
            dict(base, choices=[{"index": 0, "delta": delta, "finish_reason": None}]),
            dict(base, choices=[{"index": 0, "delta": {}, "finish_reason": finish}], usage=usage),
        ]

    @staticmethod
    def whole(body):
        first, last = Chat.chunks(body)
        message = dict(first["choices"][0]["delta"])
        message.setdefault("content", None)
        return {"id": "chatcmpl-1", "object": "chat.completion", "created": 0, "model": first["model"],
                "choices": [{"index": 0, "message": message, "finish_reason": last["choices"][0]["finish_reason"]}],
                "usage": last["usage"]}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    log_path = None

    def log_message(self, *args):
        pass

    def send(self, status, body, content_type="application/json"):
        data = body if isinstance(body, bytes) else json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def stream(self, events):
        data = "".join(f"data: {json.dumps(e) if not isinstance(e, str) else e}\n\n" for e in events).encode()
        self.send(200, data, "text/event-stream")

    def note(self, body):
        with open(Handler.log_path, "a") as log:
            log.write(json.dumps({"method": self.command, "path": self.path, "body": body}) + "\n")

    def do_GET(self):
        self.note(None)
        if self.path.rstrip("/").endswith("/models"):
            return self.send(200, {"object": "list", "data": [{"id": "stand-in", "object": "model"}]})
        self.send(404, {"error": {"message": "not here"}})

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length)
        try:
            body = json.loads(raw or b"{}")
        except ValueError:
            body = {}
        self.note(body)
        path = self.path.split("?")[0]
        if path.endswith(":streamGenerateContent"):
            return self.stream([Gemini.reply(body)])
        if path.endswith(":generateContent"):
            return self.send(200, Gemini.reply(body))
        if path.endswith(":countTokens"):
            return self.send(200, {"totalTokens": 10})
        if path.endswith("/chat/completions"):
            if body.get("stream"):
                return self.stream(Chat.chunks(body) + ["[DONE]"])
            return self.send(200, Chat.whole(body))
        self.send(404, {"error": {"message": "not here"}})


def main():
    port, Handler.log_path = int(sys.argv[1]), sys.argv[2]
    server = ThreadingHTTPServer(("127.0.0.1", port), Handler)
    server.daemon_threads = True
    server.serve_forever()


if __name__ == "__main__":
    main()
