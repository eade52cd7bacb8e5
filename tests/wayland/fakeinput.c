/* Input that kwin_wayland itself sees, for the tests: reads one request a
 * line from standard input and answers "ok" once the compositor has taken
 * it (a round trip), so that a test knows when its input has arrived.
 *   move X Y      pointer to X,Y on the screen
 *   button CODE 1|0   press or release an evdev button (272 = left)
 *   key CODE 1|0      press or release an evdev key code
 */
#include "fake-input-client-protocol.h"

#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

static struct org_kde_kwin_fake_input *g_fakeInput;

static void Announced(void *data, struct wl_registry *registry, uint32_t name,
                      const char *interface, uint32_t version)
{
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        g_fakeInput = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void Withdrawn(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener g_registryListener = {Announced, Withdrawn};

int main(void)
{
    struct wl_display *display = wl_display_connect(NULL);
    if (display == NULL) {
        fprintf(stderr, "fakeinput: no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &g_registryListener, NULL);
    wl_display_roundtrip(display);
    if (g_fakeInput == NULL) {
        fprintf(stderr, "fakeinput: the compositor offers no org_kde_kwin_fake_input 4\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(g_fakeInput, "drill tests", "input for the window tests");
    char line[128];
    setvbuf(stdout, NULL, _IOLBF, 0);
    while (fgets(line, sizeof line, stdin) != NULL) {
        double x = 0;
        double y = 0;
        unsigned code = 0;
        unsigned state = 0;
        if (sscanf(line, "move %lf %lf", &x, &y) == 2)
            org_kde_kwin_fake_input_pointer_motion_absolute(g_fakeInput, wl_fixed_from_double(x),
                                                            wl_fixed_from_double(y));
        else if (sscanf(line, "button %u %u", &code, &state) == 2)
            org_kde_kwin_fake_input_button(g_fakeInput, code, state);
        else if (sscanf(line, "key %u %u", &code, &state) == 2)
            org_kde_kwin_fake_input_keyboard_key(g_fakeInput, code, state);
        else {
            fprintf(stderr, "fakeinput: unknown request %s", line);
            return 2;
        }
        if (wl_display_roundtrip(display) < 0) {
            fprintf(stderr, "fakeinput: the compositor went away\n");
            return 1;
        }
        puts("ok");
    }
    wl_display_disconnect(display);
    return 0;
}
