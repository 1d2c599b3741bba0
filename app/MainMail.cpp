// The e-mail command of the start-list and ranking pages: the rules live in
// the mail unit; here the page decides which list goes out.

#include "MailForm.h"
#include "Mailunit.h"
#include "Main.h"
#include "PageControl.h"
#include "Printstartliste.h"
#include "QtAnsi.h"
#include "Startlistframe.h"

#include <QAction>
#include <QLineEdit>

void TMainForm::ConnectMailHandler() {
    connect(actSendEmail, &QAction::triggered, this, Guard([this] { actSendEmailExecute(); }));
}

void TMainForm::actSendEmailExecute() {
    const bool startliste = Pages->currentWidget() == tabStartliste;
    const MailList list = startliste ? MailList::Startliste : MailList::Rangliste;
    TPrintFrame* frame = startliste ? PrintFrameStartliste : PrintFrameRangliste;
    const std::optional<MailFields> fields = PrepareListMail(
        list, FromQString(txtTitel->text()), *Starter,
        ReportMailWriters(frame->Report(), startliste ? nullptr : PrintFrameStatistik->Report()),
        startliste ? Startliste->CategoryLine() : AnsiString());
    if (!fields)
        return;
    MailForm->SetFields(*fields);
    MailForm->SendMail();
}
