/*
 * Turns a person's row into the card's texts and back, checks those texts, and fills empty ones
 * from a decoded tax code. Conferma builds its row through Riga, which runs Verifica first, so a
 * refusal is thrown before the list is touched. AiutoCodiceFiscale decodes the code and leaves the
 * filling to CompletaDaCodiceFiscale. Nothing is kept between calls: values and list belong to the
 * caller.
 */
#include "customers/SchedaResponsabile.h"

#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/tqCodiceFiscale.h"
#include "common/tqSistema.h"
#include "customers/ValidazioneRubrica.h"
#include "framework/cDato.h"

#include <QStringList>

namespace SchedaResponsabile {

namespace {

using ValidazioneRubrica::RifiutoScheda;

const QString EmailNonValida = QStringLiteral("Email non valida in assenza del carattere '@'");

// The descriptor's own message for a value it cannot take.
QString nonValido(const QString &etichetta)
{
    return etichetta + QStringLiteral(" non valido!");
}

// The birth date as its descriptor reads it: blanks around ignored.
QDate dataNascita(const QString &testo)
{
    return DateItaliane::LeggiData(testo.trimmed());
}

// Fills an empty field; a filled one keeps what it holds.
void seVuoto(QString &campo, const QString &valore)
{
    if (campo.isEmpty())
        campo = valore;
}

} // namespace

// Position and code differ: code 0 sits at index 1 and code 9 at index 8, so one cannot stand for
// the other.
int IndiceMansione(int codice)
{
    for (size_t i = 0; i < Mansioni.size(); ++i)
        if (Mansioni[i].codice == codice)
            return int(i);
    return -1;
}

void DaRiga(const RigheRubrica::Persona &p, Valori &v)
{
    // A code such as 7, absent from Mansioni, leaves 255 in a fresh Valori but the former role in
    // a reused one.
    if (IndiceMansione(p.tipo) >= 0)
        v.mansione = p.tipo;
    v.cognome = p.cognome;
    v.nome = p.nome;
    v.sesso = p.sesso;
    v.dataNascita = DateItaliane::FormatoData(p.dataNascita);
    v.comuneNascita = p.comuneNascita;
    v.provinciaNascita = p.provinciaNascita;
    v.recapiti = p.telefono;
    v.codiceFiscale = p.codiceFiscale;
    v.email = p.email;
}

void Verifica(const Valori &v, const QString &titolo)
{
    // Blanks alone mean no date. Testing for them first tells a missing date, which passes, from
    // an unreadable one.
    if (!v.dataNascita.trimmed().isEmpty() && !dataNascita(v.dataNascita).isValid())
        throw RifiutoScheda(nonValido(EtichettaDataNascita), -1, QStringLiteral("txtDataNascita"),
                            tqSistema::vbExclamation, titolo);
    // Trimmed for the check only: Riga stores the text as typed.
    const QString codice = v.codiceFiscale.trimmed();
    if (!codice.isEmpty() && !cDato::CodiceFiscaleValido(codice))
        throw RifiutoScheda(nonValido(EtichettaCodiceFiscale), -1, QStringLiteral("txtCodFiscale"),
                            tqSistema::vbExclamation, titolo);
    // Not trimmed, so a lone blank counts as an address and is refused.
    if (!v.email.isEmpty() && !v.email.contains(QLatin1Char('@')))
        throw RifiutoScheda(EmailNonValida, -1, QStringLiteral("txtEmail"), tqSistema::vbCritical, QString());
}

RigheRubrica::Persona Riga(const Valori &v, const QString &titolo)
{
    Verifica(v, titolo);
    RigheRubrica::Persona p;
    p.tipo = IndiceMansione(v.mansione) >= 0 ? v.mansione : NessunaMansione;
    p.cognome = v.cognome;
    p.nome = v.nome;
    p.sesso = v.sesso;
    p.dataNascita = dataNascita(v.dataNascita);
    p.comuneNascita = v.comuneNascita;
    p.provinciaNascita = v.provinciaNascita;
    p.codiceFiscale = v.codiceFiscale;
    p.telefono = v.recapiti;
    p.email = v.email;
    return p;
}

int Conferma(std::vector<RigheRubrica::Persona> &persone, const Valori &v, bool nuovaRiga, int riga,
             const QString &titolo)
{
    // The lower bound is needed for 0, which would pass the size test and then index before the
    // first element. For a new row riga is ignored.
    if (!nuovaRiga && (riga < 1 || size_t(riga) > persone.size()))
        throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("Riga %1 inesistente.").arg(riga),
                     QStringLiteral("SchedaResponsabile"));
    RigheRubrica::Persona p = Riga(v, titolo);
    if (nuovaRiga) {
        persone.push_back(std::move(p));
        return int(persone.size());
    }
    persone[size_t(riga - 1)] = std::move(p);
    return riga;
}

QString DescrizioneRiga(const RigheRubrica::Persona &p)
{
    // Role 0 gives "0 - " and the name; with no role the trim drops the leading blank and "- "
    // stays in front.
    const QString mansione = p.tipo == NessunaMansione ? QString() : QString::number(p.tipo);
    return (mansione + QStringLiteral(" - ") + p.dati()).trimmed();
}

void CompletaDaCodiceFiscale(Valori &v, const QString &decodifica, const QString &codiceFiscaleCliente,
                             const QString &denominazione)
{
    if (v.codiceFiscale.isEmpty())
        return;
    // Birth date, sex, birthplace, province.
    const QStringList parti = decodifica.split(QLatin1Char(';'));
    // value() yields an empty string past the end, so a short or empty decodifica simply leaves
    // these fields empty.
    seVuoto(v.dataNascita, parti.value(0));
    seVuoto(v.sesso, parti.value(1));
    seVuoto(v.comuneNascita, parti.value(2));
    seVuoto(v.provinciaNascita, parti.value(3));

    if (v.codiceFiscale != codiceFiscaleCliente)
        return;
    // Both -1 (no blank) and 0 (leading blank) leave the names alone. "DE LUCA ANNA" has its first
    // blank at 2: surname "DE", first name "LUCA ANNA".
    const qsizetype spazio = denominazione.indexOf(QLatin1Char(' '));
    if (spazio < 1)
        return;
    seVuoto(v.cognome, denominazione.left(spazio));
    seVuoto(v.nome, denominazione.mid(spazio + 1));
}

void AiutoCodiceFiscale(Valori &v, const QString &connessioneTabelle, const QString &codiceFiscaleCliente,
                        const QString &denominazione)
{
    // Tested here too because the decoding is an argument of the call below and would run before
    // that function's own test.
    if (v.codiceFiscale.isEmpty())
        return;
    CompletaDaCodiceFiscale(v,
                            tqGestioneStringheProgrammi::DecodificaCodiceFiscale(connessioneTabelle, v.codiceFiscale),
                            codiceFiscaleCliente, denominazione);
}

} // namespace SchedaResponsabile
