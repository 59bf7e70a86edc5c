/* A pointer and a keyboard for a headless wlroots compositor, which has no input devices of its
 * own: both are added to its seat as virtual devices and stay there until the end of the input,
 * so every client started meanwhile finds them. Commands, one a line on the standard input:
 *   move X Y        the pointer to that point of the output (of the size given at the start)
 *   down B / up B   a button, by its evdev code (272 the left one)
 *   press K / release K   a key, by its evdev code (1 Esc, 28 Enter, 56 left Alt)
 * "ready" is written once the devices are on the seat, and "done" after each command once the
 * compositor has taken it. Usage: wayland_input <output width> <output height> */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

/* The two protocols are not in the client library; their requests are declared here by their
 * names and argument types, which is all the library needs to send them. */
static const struct wl_interface *no_types[] = {NULL, NULL, NULL, NULL, NULL};

static const struct wl_message pointer_requests[] = {
    {"motion", "uff", no_types},    {"motion_absolute", "uuuuu", no_types}, {"button", "uuu", no_types},
    {"axis", "uuf", no_types},      {"frame", "", no_types},                {"axis_source", "u", no_types},
    {"axis_stop", "uu", no_types},  {"axis_discrete", "uufi", no_types},    {"destroy", "", no_types}};
static const struct wl_interface pointer_interface = {"zwlr_virtual_pointer_v1", 1, 9, pointer_requests, 0, NULL};
static const struct wl_interface *pointer_types[] = {&wl_seat_interface, &pointer_interface};
static const struct wl_message pointer_manager_requests[] = {{"create_virtual_pointer", "?on", pointer_types},
                                                             {"destroy", "", no_types}};
static const struct wl_interface pointer_manager_interface = {"zwlr_virtual_pointer_manager_v1", 1, 2,
                                                              pointer_manager_requests, 0, NULL};
enum { POINTER_MOTION_ABSOLUTE = 1, POINTER_BUTTON = 2, POINTER_FRAME = 4 };

static const struct wl_message keyboard_requests[] = {
    {"keymap", "uhu", no_types}, {"key", "uuu", no_types}, {"modifiers", "uuuu", no_types}, {"destroy", "", no_types}};
static const struct wl_interface keyboard_interface = {"zwp_virtual_keyboard_v1", 1, 4, keyboard_requests, 0, NULL};
static const struct wl_interface *keyboard_types[] = {&wl_seat_interface, &keyboard_interface};
static const struct wl_message keyboard_manager_requests[] = {{"create_virtual_keyboard", "on", keyboard_types}};
static const struct wl_interface keyboard_manager_interface = {"zwp_virtual_keyboard_manager_v1", 1, 1,
                                                               keyboard_manager_requests, 0, NULL};
enum { KEYBOARD_KEYMAP = 0, KEYBOARD_KEY = 1 };

struct globals {
  struct wl_seat *seat;
  struct wl_proxy *pointers;
  struct wl_proxy *keyboards;
};

static void on_global(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                      uint32_t version) {
  struct globals *g = data;
  if (strcmp(interface, wl_seat_interface.name) == 0 && g->seat == NULL)
    g->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
  else if (strcmp(interface, pointer_manager_interface.name) == 0)
    g->pointers = wl_registry_bind(registry, name, &pointer_manager_interface, 1);
  else if (strcmp(interface, keyboard_manager_interface.name) == 0)
    g->keyboards = wl_registry_bind(registry, name, &keyboard_manager_interface, 1);
}

static void on_global_remove(void *data, struct wl_registry *registry, uint32_t name) {}

static const struct wl_registry_listener registry_listener = {on_global, on_global_remove};

static uint32_t now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

/* Clients are told of keys only through a keymap: the default one of the system's rules. */
static int send_keymap(struct wl_proxy *keyboard) {
  struct xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  struct xkb_keymap *keymap = context ? xkb_keymap_new_from_names(context, NULL, XKB_KEYMAP_COMPILE_NO_FLAGS) : NULL;
  char *text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : NULL;
  int fd = text ? memfd_create("keymap", MFD_CLOEXEC) : -1;
  const size_t size = text ? strlen(text) + 1 : 0;
  int sent = fd >= 0 && write(fd, text, size) == (ssize_t)size;
  if (sent) wl_proxy_marshal_flags(keyboard, KEYBOARD_KEYMAP, NULL, 1, 0, XKB_KEYMAP_FORMAT_TEXT_V1, fd, (uint32_t)size);
  if (fd >= 0) close(fd);
  free(text);
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
  return sent;
}

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: wayland_input <output width> <output height>\n");
    return 2;
  }
  const uint32_t width = (uint32_t)atoi(argv[1]), height = (uint32_t)atoi(argv[2]);
  struct wl_display *display = wl_display_connect(NULL);
  if (display == NULL) {
    fprintf(stderr, "wayland_input: no compositor\n");
    return 1;
  }
  struct globals g = {0};
  wl_registry_add_listener(wl_display_get_registry(display), &registry_listener, &g);
  wl_display_roundtrip(display);
  if (g.seat == NULL || g.pointers == NULL || g.keyboards == NULL) {
    fprintf(stderr, "wayland_input: the compositor offers no seat or no virtual input devices\n");
    return 1;
  }
  struct wl_proxy *pointer = wl_proxy_marshal_flags(g.pointers, 0, &pointer_interface, 1, 0, g.seat, NULL);
  struct wl_proxy *keyboard = wl_proxy_marshal_flags(g.keyboards, 0, &keyboard_interface, 1, 0, g.seat, NULL);
  if (!send_keymap(keyboard) || wl_display_roundtrip(display) < 0) {
    fprintf(stderr, "wayland_input: no keyboard\n");
    return 1;
  }
  puts("ready");
  fflush(stdout);
  char line[80];
  while (fgets(line, sizeof line, stdin) != NULL) {
    unsigned a = 0, b = 0;
    if (sscanf(line, "move %u %u", &a, &b) == 2) {
      wl_proxy_marshal_flags(pointer, POINTER_MOTION_ABSOLUTE, NULL, 1, 0, now_ms(), a, b, width, height);
      wl_proxy_marshal_flags(pointer, POINTER_FRAME, NULL, 1, 0);
    } else if (sscanf(line, "down %u", &a) == 1 || sscanf(line, "up %u", &b) == 1) {
      wl_proxy_marshal_flags(pointer, POINTER_BUTTON, NULL, 1, 0, now_ms(), a ? a : b, a ? 1u : 0u);
      wl_proxy_marshal_flags(pointer, POINTER_FRAME, NULL, 1, 0);
    } else if (sscanf(line, "press %u", &a) == 1 || sscanf(line, "release %u", &b) == 1) {
      wl_proxy_marshal_flags(keyboard, KEYBOARD_KEY, NULL, 1, 0, now_ms(), a ? a : b, a ? 1u : 0u);
    } else {
      fprintf(stderr, "wayland_input: unknown command %s", line);
      return 2;
    }
    if (wl_display_roundtrip(display) < 0) {
      fprintf(stderr, "wayland_input: the compositor went away\n");
      return 1;
    }
    puts("done");
    fflush(stdout);
  }
  wl_display_disconnect(display);
  return 0;
}
