<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>ConnectionErrorScreen</name>
    <message>
        <source>Couldn't connect</source>
        <translation>Verbindung fehlgeschlagen</translation>
    </message>
    <message>
        <source>There might be a problem with your internet connection, or the service is temporarily unavailable. Please try again.</source>
        <translation>Es könnte ein Problem mit Ihrer Internetverbindung geben, oder der Dienst ist vorübergehend nicht verfügbar. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
</context>
<context>
    <name>DashboardScreen</name>
    <message>
        <source>Device ID</source>
        <translation>Geräte-ID</translation>
    </message>
</context>
</TS>
