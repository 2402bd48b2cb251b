#!/usr/bin/python3
"""Mail servers on loopback for the mail tests, one port per behaviour.

    smtp_sink.py STATE_DIR

Writes STATE_DIR/ports.txt ("mode port" lines) when every server listens. Each message accepted
by the "ok" or "helo" server is parsed with the email package and summarised in
STATE_DIR/msg-N.txt as tab-separated lines. Ends when STATE_DIR/stop appears (or after an hour).
"""
import asyncio
import email
import email.policy
import os
import socket
import sys
import time

from aiosmtpd.smtp import SMTP

STATE = sys.argv[1]
received = 0


def write_atomically(name, text):
    path = os.path.join(STATE, name)
    with open(path + ".tmp", "w", encoding="latin-1", errors="replace", newline="") as f:
        f.write(text)
    os.replace(path + ".tmp", path)


def summary(envelope):
    message = email.message_from_bytes(envelope.original_content or envelope.content, policy=email.policy.default)
    lines = [("mail_from", envelope.mail_from)]
    lines += [("rcpt", r) for r in envelope.rcpt_tos]
    sender = message["From"].addresses[0]
    body = message.get_body(preferencelist=("plain",))
    lines += [("to", str(message["To"])), ("subject", str(message["Subject"])), ("from_name", sender.display_name),
              ("from_addr", sender.addr_spec), ("x_mailer", str(message["X-Mailer"])),
              ("charset", body.get_content_charset() or "")]
    text = body.get_content().replace("\r\n", "\n")
    lines += [("body", line) for line in text.split("\n")[:-1]]
    for part in message.iter_attachments():
        lines.append(("attachment", part.get_filename() + "\t" + part.get_content().hex()))
    return "".join(key + "\t" + value + "\n" for key, value in lines)


class Handler:
    def __init__(self, refuse=None):
        self.refuse = refuse

    async def handle_MAIL(self, server, session, envelope, address, options):
        if self.refuse == "mail":
            return "550 5.7.1 sender refused"
        envelope.mail_from = address
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, options):
        if self.refuse == "rcpt":
            return "550 5.1.1 no such user"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.refuse == "data":
            return "554 5.6.0 message refused"
        if self.refuse == "slow":  # keeps a sender's progress on screen for a moment
            await asyncio.sleep(1.5)
        global received
        received += 1
        write_atomically("msg-%d.txt" % received, summary(envelope))
        return "250 OK queued"


class NoEhlo(SMTP):
    async def smtp_EHLO(self, hostname):
        await self.push("502 5.5.1 EHLO not implemented")


async def raw_server(behaviour, reader, writer):
    """Greets and answers EHLO, then drops the line or falls silent at MAIL."""
    writer.write(b"220 raw test server\r\n")
    await writer.drain()
    while line := await reader.readline():
        if line.upper().startswith((b"EHLO", b"HELO")):
            writer.write(b"250 raw\r\n")
            await writer.drain()
        elif behaviour == "drop":
            writer.close()
            return
        else:
            await asyncio.sleep(3600)


def closed_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


async def main():
    loop = asyncio.get_running_loop()
    servers = {
        "ok": await loop.create_server(lambda: SMTP(Handler()), "127.0.0.1", 0),
        "helo": await loop.create_server(lambda: NoEhlo(Handler()), "127.0.0.1", 0),
        "mail": await loop.create_server(lambda: SMTP(Handler("mail")), "127.0.0.1", 0),
        "rcpt": await loop.create_server(lambda: SMTP(Handler("rcpt")), "127.0.0.1", 0),
        "data": await loop.create_server(lambda: SMTP(Handler("data")), "127.0.0.1", 0),
        "slow": await loop.create_server(lambda: SMTP(Handler("slow")), "127.0.0.1", 0),
        "drop": await asyncio.start_server(lambda r, w: raw_server("drop", r, w), "127.0.0.1", 0),
        "stall": await asyncio.start_server(lambda r, w: raw_server("stall", r, w), "127.0.0.1", 0),
    }
    ports = {mode: s.sockets[0].getsockname()[1] for mode, s in servers.items()}
    ports["refused"] = closed_port()
    write_atomically("ports.txt", "".join("%s %d\n" % item for item in ports.items()))
    end = time.monotonic() + 3600
    while not os.path.exists(os.path.join(STATE, "stop")) and time.monotonic() < end:
        await asyncio.sleep(0.1)
    write_atomically("stopped", "")


asyncio.run(main())
