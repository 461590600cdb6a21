// --- What Velmora may ask of the agent, on the session bus -----------------------------------
// Everything but the proof itself answers only the believed Velmora (VelmoraContact).
function makeAgentService({GLib, agent, contact, rule, windows, banners}) {
    const only = (invocation, run) => contact.whenVelmora(invocation, run);
    return {
        ChallengeAsync(params, invocation) {
            contact.challenge(invocation);
        },
        ProveAsync(params, invocation) {
            contact.prove(params[0], invocation);
        },
        SetPolicyAsync(params, invocation) {
            only(invocation, () => {
                rule.set(...params);
                agent.policyChanged();
                invocation.return_value(null);
            });
        },
        SetGraceAsync(params, invocation) {
            only(invocation, () => {
                contact.graceMs = Math.max(100, params[0]);
                invocation.return_value(null);
            });
        },
        ReleaseAsync(params, invocation) {
            only(invocation, () => {
                agent.letGo();
                invocation.return_value(null);
            });
        },
        HideAsync(params, invocation) {
            only(invocation, () => {
                windows.hideKeys(params[0]);
                invocation.return_value(null);
            });
        },
        SetBannerHoldAsync(params, invocation) {
            only(invocation, () => {
                banners.held = params[0];
                invocation.return_value(null);
            });
        },
        ListWindowsAsync(params, invocation) {
            only(invocation, () => {
                const list = windows.all().map(w => windows.describe(w));
                invocation.return_value(new GLib.Variant('(a(sssbb))', [list]));
            });
        },
    };
}
