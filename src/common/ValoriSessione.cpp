/*
 * Keeps a single list of named values for the whole program, searched from the start without
 * regard to case. Every write goes through one helper that removes the old entry before appending
 * the new one, so a key appears once at most. Storing under an empty key instead empties the list
 * and fills it with the defaults.
 */
#include "common/ValoriSessione.h"

#include "common/Errore.h"
#include "common/Orologio.h"

#include <QList>

namespace mDittaInLinea {

namespace {

struct Voce
{
    QString chiave;
    QVariant valore;
};

// Few keys, kept in the order of storing; a list is all it takes.
QList<Voce> &valori()
{
    // Built at the first call, so it is ready even for code that runs during static
    // initialisation.
    static QList<Voce> v;
    return v;
}

qsizetype Indice(const QString &cChiave)
{
    const auto &v = valori();
    for (qsizetype i = 0; i < v.size(); ++i)
        if (v.at(i).chiave.compare(cChiave, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void Aggiungi(const QString &cChiave, const QVariant &vValore)
{
    // A rewritten key moves to the end and takes the new spelling: storing "idcliente" after the
    // reset removes "IDCliente" from second place and adds "idcliente" last.
    const qsizetype i = Indice(cChiave);
    if (i >= 0)
        valori().removeAt(i);
    valori().append(Voce{cChiave, vValore});
}

} // namespace

void ValoreSessione(const QString &cChiave, const QVariant &vValore)
{
    if (!cChiave.isEmpty()) {
        Aggiungi(cChiave, vValore);
        return;
    }
    // vValore is ignored on this path.
    valori().clear();
    // Typed as qint16 on purpose: a plain 0 would be stored as an int, and the values keep their
    // type.
    const QVariant zero = QVariant::fromValue<qint16>(0);
    Aggiungi(QStringLiteral("AnnoInLinea"), QString::number(Orologio::Oggi().year()));
    Aggiungi(QStringLiteral("IDCliente"), zero);
    Aggiungi(QStringLiteral("IDAbbonamento"), zero);
    Aggiungi(QStringLiteral("StampaLogo"), true);
    Aggiungi(QStringLiteral("IDProForma"), zero);
    Aggiungi(QStringLiteral("IDRubricaTelefonica"), zero);
    Aggiungi(QStringLiteral("IDFatturaEmessaElettronica"), zero);
    Aggiungi(QStringLiteral("IDVaiFatturaEmessa"), zero);
    Aggiungi(QStringLiteral("IDVaiFatturaElettronica"), zero);
}

QVariant ValoriSessione(const QString &cChiave)
{
    const qsizetype i = Indice(cChiave);
    // Only a missing key throws. A key stored without a value holds an invalid QVariant, which is
    // returned like any other.
    if (i < 0)
        throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("Chiamata di routine o argomento non validi"),
                     QStringLiteral("ValoriSessione(\"%1\")").arg(cChiave));
    return valori().at(i).valore;
}

bool EsisteValoreSessione(const QString &cChiave)
{
    return Indice(cChiave) >= 0;
}

QStringList ChiaviSessione()
{
    QStringList chiavi;
    for (const auto &v : valori())
        chiavi << v.chiave;
    return chiavi;
}

} // namespace mDittaInLinea
