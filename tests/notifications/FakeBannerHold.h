/*
 * Takes the place of a real banner hold in tests: setHold() only records its arguments, and form
 * and problem change only when the test changes them.
 */
#pragma once

#include "platform/BannerHold.h"

#include <QList>

// Remembers every hold asked for; its form is whatever the test sets.
class FakeBannerHold : public BannerHold {
public:
    struct Call {
        bool on;
        QStringList ids;
        friend bool operator==(const Call&, const Call&) = default;
    };
    QList<Call> calls;
    Form currentForm = Form::AllBanners;
    Problem currentProblem = Problem::None;

    Form form() const override { return currentForm; }
    Problem holdProblem() const override { return currentProblem; }
    void setHold(bool on, const QStringList& ids) override { calls.append({on, ids}); }

    // Stored before the signal, so a listener that asks for the form gets the new one.
    void changeForm(Form form) {
        currentForm = form;
        emit formChanged();
    }
    void changeProblem(Problem problem) {
        currentProblem = problem;
        emit formChanged();
    }
    // Before any call this reads as "off, no ids"; calls tells the two apart.
    Call last() const { return calls.isEmpty() ? Call{false, {}} : calls.last(); }
};
