#!/bin/bash
# Starts or stops the update test servers on loopback, on free ports chosen now:
#   servers.sh start DIR   nginx on three ports (web root DIR/www, one access log per port with
#                          the port and request line) and tinyproxy; writes DIR/ports.txt
#   servers.sh stop DIR
set -euo pipefail
cmd=$1
dir=$(mkdir -p "$2" && cd "$2" && pwd)

stop() {
  [ -f "$dir/nginx.pid" ] && kill "$(cat "$dir/nginx.pid")" 2>/dev/null || true
  [ -f "$dir/tinyproxy.pid" ] && kill "$(cat "$dir/tinyproxy.pid")" 2>/dev/null || true
  rm -f "$dir/nginx.pid" "$dir/tinyproxy.pid"
}

free_ports() {
  python3 - "$1" <<'PY'
import socket, sys
socks = [socket.socket() for _ in range(int(sys.argv[1]))]
for s in socks: s.bind(("127.0.0.1", 0))
print(" ".join(str(s.getsockname()[1]) for s in socks))
PY
}

if [ "$cmd" = stop ]; then stop; exit 0; fi
stop
mkdir -p "$dir/www" "$dir/logs" "$dir/tmp"
read -r port_a port_b port_c port_proxy < <(free_ports 4)

server_block() {
  cat <<CONF
  server {
    listen 127.0.0.1:$1;
    root $dir/www;
    access_log $dir/logs/port$1.log requests;
  }
CONF
}
cat > "$dir/nginx.conf" <<CONF
user root;
worker_processes 1;
daemon on;
pid $dir/nginx.pid;
error_log $dir/logs/error.log;
events { worker_connections 64; }
http {
  log_format requests '\$server_port \$request';
  client_body_temp_path $dir/tmp;
  proxy_temp_path $dir/tmp;
  fastcgi_temp_path $dir/tmp;
  uwsgi_temp_path $dir/tmp;
  scgi_temp_path $dir/tmp;
  types { text/plain txt; application/octet-stream flt dll drv hlp; }
  sendfile on;
$(server_block "$port_a")
$(server_block "$port_b")
$(server_block "$port_c")
}
CONF
# Daemons keep no pipe of the caller open: a test runner waits for its pipes to close.
/usr/sbin/nginx -p "$dir" -c "$dir/nginx.conf" </dev/null >/dev/null 2>&1

cat > "$dir/tinyproxy.conf" <<CONF
Port $port_proxy
Listen 127.0.0.1
Timeout 30
PidFile "$dir/tinyproxy.pid"
LogFile "$dir/logs/tinyproxy.log"
LogLevel Info
MaxClients 20
Allow 127.0.0.1
CONF
/usr/bin/tinyproxy -c "$dir/tinyproxy.conf" </dev/null >/dev/null 2>&1

# Both answer before the tests start.
for port in "$port_a" "$port_proxy"; do
  for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.05
  done
done
printf 'a=%s\nb=%s\nc=%s\nproxy=%s\n' "$port_a" "$port_b" "$port_c" "$port_proxy" > "$dir/ports.txt"
