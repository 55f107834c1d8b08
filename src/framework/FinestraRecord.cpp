#include "framework/FinestraRecord.h"

#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/tqSistema.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqModelloElenco.h"

#include <QLabel>
#include <QLineEdit>

namespace FinestraRecord {

QLabel *Etichetta(QWidget *scheda, int indice, const QString &testo)
{
    auto *l = new QLabel(testo, scheda);
    l->setTextFormat(Qt::PlainText);
    if (indice >= 0)
        l->setObjectName(QStringLiteral("etcLabel%1").arg(indice));
    return l;
}

void Segnala(const std::exception &e, const QWidget *finestra)
{
    const auto *errore = dynamic_cast<const Errore *>(&e);
    tqSistema::Messaggio(errore ? errore->Descrizione() : QString::fromUtf8(e.what()), tqSistema::vbExclamation,
                         finestra ? finestra->windowTitle() : QString());
}

bool CodiceDuplicato(const std::exception &e)
{
    const auto *errore = dynamic_cast<const Errore *>(&e);
    return errore && errore->Numero() == CodiciErrore::CodiceDuplicato;
}

QString TestoElenco(const tqExplorerBar *frame, int colonna)
{
    if (const tqModelloElenco *modello = frame ? frame->ModelloElenco() : nullptr; modello && modello->Dati()) {
        const int riga = modello->Dati()->Posizione();
        if (riga >= 0 && riga < modello->rowCount())
            return modello->data(modello->index(riga, colonna)).toString();
    }
    return QString();
}

bool ConfermaEliminazione(const QString &domanda, const QString &codice, const QString &descrizione,
                          const QWidget *finestra)
{
    return tqSistema::Messaggio(domanda + QStringLiteral("\r\n") +
                                    (codice + QStringLiteral(" - ") + descrizione).trimmed() + QLatin1Char('?'),
                                tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                                finestra ? finestra->windowTitle() : QString()) == tqSistema::vbYes;
}

void ScollegaCampi(QWidget *finestra)
{
    for (QLineEdit *campo : finestra->findChildren<QLineEdit *>())
        QObject::disconnect(campo, nullptr, finestra, nullptr);
}

QString DatabaseAzienda()
{
    return tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoAzienda) + QStringLiteral("Velmorasti");
}

} // namespace FinestraRecord
