// Hooks between the families of the simulation and its control interface.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Platform core.
int live_thread_count();
int current_run_status();
void set_mount_fails(bool fails);
std::string read_cmdline();

// Middleware: queue a report for delivery on the middleware's thread.
void queue_middleware_event(std::uint32_t cookie, std::uint32_t kind, const void* data, std::uint32_t length);
void reset_middleware();

// Power cycle: the wake-up report of a power-on, sent when the application
// subscribes to the middleware's reports; a POWER key while the set is off
// switches it on instead of reaching the application (true: consumed).
void report_wake_up_on_subscribe();
bool power_key_while_off(int raw_code, int pressed);
void reset_power();
// Software update: the standby after an update installs the written image and
// wakes the set into it.
void install_update_on_reboot(int reason);

// Service manager.
void reset_service_manager();

// Remote and front panel: deliver one key to the listener.
void deliver_key(int raw_code, int pressed, std::uint64_t timestamp_us);

}  // namespace platform
